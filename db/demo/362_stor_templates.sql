-- Templates of the stock program's Excel forms.
-- The inventory list INV-3: the title sheet, then the lines 25 to a sheet.
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'STOR', 'Инвентаризационная опись № ИНВ-3', 'Инвентаризационная опись № ИНВ-3', :'templates/stor/INV-3.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE Arm = 'STOR' AND Name = 'Инвентаризационная опись № ИНВ-3');

-- The card M-17: the card's requisites over its movements.
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'STOR', 'Карточка М-17', 'Карточка М-17', :'templates/stor/M-17.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE Arm = 'STOR' AND Name = 'Карточка М-17');

-- The act of write-off of material stocks.
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'STOR', 'Акт ', 'Акт ', :'templates/stor/act.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE Arm = 'STOR' AND Name = 'Акт ');

-- The requisition-waybill M-11.
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'STOR', 'М-11', 'М-11', :'templates/stor/M-11.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE Arm = 'STOR' AND Name = 'М-11');

-- The certificate by form 0504833 of a stock document.
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'STOR', 'Справка по форме 0504833', 'Справка по форме 0504833', :'templates/stor/0504833.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE Arm = 'STOR' AND Name = 'Справка по форме 0504833');

-- The statement of materials for needs: a blank form.
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'STOR', 'Ведомость мат. на нужды', 'Ведомость мат. на нужды', :'templates/stor/materials-for-needs.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE Arm = 'STOR' AND Name = 'Ведомость мат. на нужды');

-- The inventory of precious metals: the title, then the pages of seven rows.
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Stor', 'StorDragMetOpis', 'StorDragMetOpis', :'templates/stor/StorDragMetOpis.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE Arm = 'Stor' AND Name = 'StorDragMetOpis');

-- The balances, receipts and issues of precious metals by group of accounts.
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Stor', 'StorDragMetMove', 'StorDragMetMove', :'templates/stor/StorDragMetMove.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE Arm = 'Stor' AND Name = 'StorDragMetMove');


-- The group act OS-1b of a stock document: the layout of the asset form, its second table by
-- the lines' nomenclature numbers, quantities, prices and sums with their totals.
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'STOR', 'OS_1b', 'Акт о приеме-передаче групп объектов ОС (кроме зданий, сооружений) (ОС-1b)', :'templates/stor/OS-1b.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE Arm = 'STOR' AND Name = 'OS_1b');
