-- A distribution document of the asset register (lines entered by hand, so that the November
-- charges are still offered to a fill), the certificate 0504833 of such documents under the
-- program's label, and the payment notice of movement documents.
INSERT INTO MfShzHdr (NumDoc, DateReg, cMonYear, Comm, Reg)
SELECT '1', '2026-10-31', '2026-10-01', 'Распределение амортизации за октябрь', 20
 WHERE NOT EXISTS (SELECT 1 FROM MfShzHdr WHERE NumDoc = '1' AND Reg = 20);

INSERT INTO MfShzLst (HdrCode, Shz, BudCode, ResSum, IsAuto)
SELECT h.i_Key, v.shz, 1, v.sum, 0
  FROM MfShzHdr h, (VALUES (1, 1508.33), (2, 4136.11)) AS v(shz, sum)
 WHERE h.NumDoc = '1' AND h.Reg = 20
   AND NOT EXISTS (SELECT 1 FROM MfShzLst l WHERE l.HdrCode = h.i_Key);

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'assets', '05040833 (Бухгалтерская справка)', '05040833 (Бухгалтерская справка)', :'templates/assets/0504833-accounting-note.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('assets') AND Name = '05040833 (Бухгалтерская справка)');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'Invoice', 'PayInform', 'Извещение', :'templates/invoice/PayInform.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE upper(Arm) = upper('Invoice') AND Name = 'PayInform');
