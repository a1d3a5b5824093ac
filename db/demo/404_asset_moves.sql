-- Demo movement documents of the register: the receipt of three computers, the transfer of the
-- printer and the write-off of the monitor, each with its lines written from the cards.
INSERT INTO MfMoveDoc (FlgDir, MTCode, DocNum, DocDate, DocMY, ExitMY, Comm, BudCode, Place, Reg, Plan_Id, KrOrgSpr, DbOrgSpr)
SELECT v.dir, v.mt, v.num, v.dt::timestamp, v.my::timestamp, v.ex::timestamp, v.comm, 1, '04', 20, 'ПЛАН', 1, 1
  FROM (VALUES (1, 4101, 'П-1', '2024-02-15', '2024-02-01', NULL, 'Поступление вычислительной техники'),
               (2, 4102, 'ВП-1', '2026-11-10', '2026-11-01', NULL, 'Передача в хозяйственный отдел'),
               (3, 4103, 'С-1', '2019-09-12', '2019-09-01', '2019-09-01', 'Списание монитора')) AS v(dir, mt, num, dt, my, ex, comm)
 WHERE NOT EXISTS (SELECT 1 FROM MfMoveDoc d WHERE d.DocNum = v.num AND d.Reg = 20 AND d.Plan_Id = 'ПЛАН');

INSERT INTO MFMove (FlgDir, MTCode, DocCode, DocNum, DocDate, DocMY, OfcCode, OfcNum, Name, Maker, Model, SerNum, BegDate, AmrMY,
                    Oftype, KrInvNum, KrSbdCode, KrEmpCode, KrAccount, KrAccLoss, KrAnlCode, KrLosCode, KrEqpCode, KrAmrCode,
                    KrAmrGroup, KrAmrMonth, KrAmrNormCur, KrCost, KrLoss, KrBudCode, KrPlace, KrFlgNoCalc,
                    DbInvNum, DbSbdCode, DbEmpCode, DbAccount, DbAccLoss, DbCost, DbLoss, DbBudCode, DbPlace)
SELECT d.FlgDir, d.MTCode, d.i_key, d.DocNum, d.DocDate, d.DocMY, c.OfcKey, c.OfcNum, c.Name, c.Maker, c.Model, c.SerNum, c.BegDate,
       c.AmrMY, c.Oftype, c.InvNum, c.SbdCode, c.EmpCode, c.Account, c.AccLoss, c.AnlCode, c.LosCode, c.EqpCode, c.AmrCode,
       c.AmrGroup, c.AmrMonth, c.AmrNormCur, c.Cost, CASE WHEN d.FlgDir = 1 THEN 0 ELSE c.Loss END, c.BudCode, c.Place, c.FlgNoCalc,
       CASE WHEN d.FlgDir = 1 THEN NULL ELSE c.InvNum END, CASE WHEN d.FlgDir = 1 THEN NULL ELSE c.SbdCode END,
       CASE WHEN d.FlgDir = 1 THEN NULL ELSE c.EmpCode END, CASE WHEN d.FlgDir = 1 THEN NULL ELSE c.Account END,
       CASE WHEN d.FlgDir = 1 THEN NULL ELSE c.AccLoss END, CASE WHEN d.FlgDir = 1 THEN 0 ELSE c.Cost END,
       CASE WHEN d.FlgDir = 1 THEN 0 ELSE c.Loss END, c.BudCode, c.Place
  FROM MfMoveDoc d
  JOIN MFCard c ON c.Place = '04' AND c.Reg = 20 AND c.Plan_Id = 'ПЛАН'
   AND ((d.DocNum = 'П-1' AND c.OfcNum IN (1, 2, 7)) OR (d.DocNum = 'ВП-1' AND c.OfcNum = 3) OR (d.DocNum = 'С-1' AND c.OfcNum = 9))
 WHERE d.Reg = 20 AND d.Plan_Id = 'ПЛАН'
   AND NOT EXISTS (SELECT 1 FROM MFMove m WHERE m.DocCode = d.i_key AND m.OfcCode = c.OfcKey);
