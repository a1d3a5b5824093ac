-- The templates of the precious-metal inventory list (ranges Pag and Lst inside it) and of the
-- balance and movement statement (Range_Au, Range_Ag, Range_Pt, Range_MPG), in the markup of
-- docs/xlreport-templates.md.
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Assets', 'DragMetOpis', 'Инвентарная опись по драг. металлам', :'templates/assets/DragMetOpis.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Assets') AND Name = 'DragMetOpis');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Assets', 'RepMoveDragMet', 'Сведения об остатках, поступлении и расходе драг.металлов', :'templates/assets/RepMoveDragMet.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Assets') AND Name = 'RepMoveDragMet');

-- Gold and silver in the demo computers and the server, for the precious-metal statements.
INSERT INTO MFDragMet (CardKey, VidMet, Weight)
SELECT c.OfcKey, v.met, v.weight
  FROM (VALUES (1, 51, 0.0125), (1, 52, 0.413), (2, 51, 0.0125), (2, 52, 0.413), (7, 51, 0.086), (7, 52, 1.92), (7, 53, 0.004))
       AS v(num, met, weight)
  JOIN MFCard c ON c.OfcNum = v.num AND c.Place = '04' AND c.Reg = 20
 WHERE NOT EXISTS (SELECT 1 FROM MFDragMet d WHERE d.CardKey = c.OfcKey);
