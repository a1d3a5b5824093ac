-- The template of the inventory card 0504031: the card's attributes, its characteristics and
-- precious metals (Lst_range) and its receipts, transfers and write-offs (Mov_range), in the
-- markup of docs/xlreport-templates.md.
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Assets', 'Инвентарная карточка 504031', 'Инвентарная карточка 504031', :'templates/assets/card-0504031.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Assets') AND Name = 'Инвентарная карточка 504031');
