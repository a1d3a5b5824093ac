-- The demo templates of setl's five Excel bill documents: the act of services over Range_Lst,
-- the bill, the two invoices and the bill with its act over the header Pag and their lines Lst.
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Setl', 'RepExcAct', 'Акт сдачи - приемки', :'templates/setl/RepExcAct.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = 'SETL' AND Name = 'RepExcAct');
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Setl', 'RepExcSch', 'Счет', :'templates/setl/RepExcSch.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = 'SETL' AND Name = 'RepExcSch');
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Setl', 'RepExcSchF', 'Счет - фактура', :'templates/setl/RepExcSchF.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = 'SETL' AND Name = 'RepExcSchF');
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Setl', 'RepExcSchFnew', 'Счет - фактура (предв. вариант пр. № 229-ФЗ)', :'templates/setl/RepExcSchFnew.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = 'SETL' AND Name = 'RepExcSchFnew');
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Setl', 'RepExcSchAct', 'Счет и акт оказанных услуг', :'templates/setl/RepExcSchAct.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = 'SETL' AND Name = 'RepExcSchAct');
