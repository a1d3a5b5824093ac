-- The demo register as its November run leaves it. The worn-out server has its November snapshot
-- with no charge; what each card held at the end of October (its October charge) is kept for a
-- roll-back of November, the first month the register charged; the cards carry their November
-- charge; and the printer's transfer inside the institution names the card's whole state on its
-- outgoing side as well, so that it changes no attribute.
INSERT INTO MFLoss (OfcCode, OfcNum, Name, Oftype, InvNum, SbdCode, EmpCode, Account, AccLoss, AnlCode, LosCode, EqpCode,
                    AmrCode, AmrGroup, AmrMonth, AmrNormCur, Cost, Loss, FlgNoCalc, FlgRace, FlgExit, LastMY, LastMon, LastSum,
                    Race, RaceMY, LastNorm, Place, CalcMY)
SELECT OfcKey, OfcNum, Name, Oftype, InvNum, SbdCode, EmpCode, Account, AccLoss, AnlCode, LosCode, EqpCode,
       AmrCode, AmrGroup, AmrMonth, AmrNormCur, Cost, Cost, 0, 0, 0, LastMY, 1, 0, 0, 0, ROUND(1200.0 / AmrMonth, 3), Place,
       TIMESTAMP '2026-11-01'
  FROM MFCard
 WHERE Place = '04' AND Reg = 20 AND Plan_Id = 'ПЛАН' AND COALESCE(FlgExit, 0) = 0 AND AmrMonth > 0 AND Loss >= Cost
   AND LastMY = TIMESTAMP '2026-10-01'
ON CONFLICT DO NOTHING;

INSERT INTO mfloss_before (ofccode, lastmy, lastmon, lastsum, lastnorm, racemy)
SELECT c.OfcKey, c.LastMY, 1, ROUND(c.Cost / c.AmrMonth, 2), ROUND(1200.0 / c.AmrMonth, 3), 0
  FROM MFCard c
  JOIN MFLoss l ON l.OfcCode = c.OfcKey AND l.CalcMY = TIMESTAMP '2026-11-01'
 WHERE c.Place = '04' AND c.Reg = 20 AND c.Plan_Id = 'ПЛАН' AND c.LastMY = TIMESTAMP '2026-10-01'
   AND NOT EXISTS (SELECT 1 FROM MFLoss e WHERE e.OfcCode = c.OfcKey AND e.CalcMY < TIMESTAMP '2026-11-01')
ON CONFLICT (ofccode) DO NOTHING;

UPDATE MFCard c
   SET LastMY = l.CalcMY, LastMon = l.LastMon, LastSum = l.LastSum, LastNorm = l.LastNorm, Loss = l.Loss + l.LastSum
  FROM MFLoss l
 WHERE l.OfcCode = c.OfcKey AND l.CalcMY = TIMESTAMP '2026-11-01'
   AND c.Place = '04' AND c.Reg = 20 AND c.Plan_Id = 'ПЛАН' AND c.LastMY = TIMESTAMP '2026-10-01';

UPDATE MFMove m
   SET DbAnlCode = COALESCE(m.DbAnlCode, m.KrAnlCode), DbLosCode = COALESCE(m.DbLosCode, m.KrLosCode),
       DbEqpCode = COALESCE(m.DbEqpCode, m.KrEqpCode), DbAmrCode = COALESCE(m.DbAmrCode, m.KrAmrCode),
       DbAmrGroup = COALESCE(m.DbAmrGroup, m.KrAmrGroup), DbAmrMonth = COALESCE(m.DbAmrMonth, m.KrAmrMonth),
       DbAmrNormCur = COALESCE(m.DbAmrNormCur, m.KrAmrNormCur), DbFlgNoCalc = COALESCE(m.DbFlgNoCalc, m.KrFlgNoCalc),
       DbCbc = COALESCE(m.DbCbc, m.KrCbc)
  FROM MfMoveDoc d
 WHERE d.i_key = m.DocCode AND d.DocNum = 'ВП-1' AND d.FlgDir = 2 AND d.Reg = 20 AND d.Plan_Id = 'ПЛАН'
   AND m.DbAnlCode IS NULL AND m.DbAmrCode IS NULL;
