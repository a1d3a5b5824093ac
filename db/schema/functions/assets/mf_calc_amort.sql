-- Charges month p_month to the register of workplace p_place, centre p_reg, chart p_plan, whose
-- stored period (section p_section) must be the month before; stores p_month as the period.
CREATE OR REPLACE FUNCTION mf_calc_amort(p_place VARCHAR, p_reg INTEGER, p_plan VARCHAR, p_month TIMESTAMP,
                                         p_section VARCHAR, p_place_cols BOOLEAN) RETURNS INTEGER
LANGUAGE plpgsql AS $$
DECLARE
  n TIMESTAMP := date_trunc('month', p_month);
  charged INTEGER;
BEGIN
  PERFORM mf_register_lock(p_reg, p_plan);
  IF EXISTS (SELECT 1 FROM MFLoss l JOIN MFCard c ON l.OfcCode = c.OfcKey
              WHERE COALESCE(c.Place, '') = COALESCE(p_place, '') AND c.Reg = p_reg AND c.Plan_Id = p_plan
                AND l.CalcMY >= n) THEN
    RAISE EXCEPTION 'Есть амортизация за более поздний период' USING ERRCODE = 'UA001';
  END IF;
  PERFORM mf_check_period(p_section, n - interval '1 month');

  DROP TABLE IF EXISTS tmp_mfcards;
  CREATE TEMP TABLE tmp_mfcards ON COMMIT DROP AS
  SELECT m.OfcKey, m.OfcNum, m.Name, m.BegDate,
         COALESCE(m.AmrMY, m.ActMY + interval '1 month')::timestamp AS AmrMY,
         m.OfType, m.InvNum, m.SbdCode, m.EmpCode, m.Account, m.AccLoss, m.Cbc,
         m.AnlCode, m.LosCode, m.EqpCode, m.AmrCode, m.AmrGroup, m.AmrMonth,
         COALESCE(m.AmrNormCur, 0) AS AmrNormCur, COALESCE(m.AmrNorm, 0) AS AmrNorm, COALESCE(m.FlgNorm, 0) AS FlgNorm,
         COALESCE(m.Cost, 0) AS Cost, COALESCE(m.Loss, 0) AS Loss, COALESCE(m.FlgNoCalc, 0) AS FlgNoCalc,
         m.LastMY, m.LastMon, m.LastSum,
         (CASE COALESCE(m.FlgNorm, 0) WHEN 1 THEN COALESCE(m.AmrNorm, 0) ELSE COALESCE(m.AmrNormCur, 0)::numeric END)::numeric(28,3) AS LastNorm,
         COALESCE(m.FlgRace, 0) AS FlgRace, COALESCE(m.Race, 0) AS Race, m.RaceMY::numeric AS RaceMY,
         m.MoveCnt, m.MvDate, m.SpdCnt, m.SpDate, m.ExitMY, COALESCE(m.FlgExit, 0) AS FlgExit,
         NULL::smallint AS IsKr, NULL::timestamp AS mDate, NULL::integer AS mKey, m.Place,
         COALESCE(m.LastMY, CASE WHEN m.AmrMY > date '1900-01-01' THEN m.AmrMY - interval '1 month' ELSE m.BegDate END)::timestamp AS CalcMY,
         NULL::timestamp AS LossMY, NULL::numeric(19,4) AS LossLoss, NULL::numeric(19,4) AS LossLast,
         NULL::numeric(19,4) AS MoveLoss
    FROM MFCard m
   WHERE COALESCE(m.Place, '') = COALESCE(p_place, '') AND m.Plan_Id = p_plan AND m.Reg = p_reg;
  CREATE INDEX ON tmp_mfcards (OfcKey);
  ANALYZE tmp_mfcards;

  -- The latest snapshot before the month.
  UPDATE tmp_mfcards Dst SET LossMY = s.CalcMY, LossLoss = ROUND(s.Loss, 2), LossLast = ROUND(s.LastSum, 2)
    FROM (SELECT DISTINCT ON (OfcCode) OfcCode, CalcMY, Loss, LastSum FROM MFLoss
           WHERE CalcMY < n ORDER BY OfcCode, CalcMY DESC) s
   WHERE s.OfcCode = Dst.OfcKey;
  UPDATE tmp_mfcards SET AmrMY = n WHERE AmrMY IS NULL;
  UPDATE tmp_mfcards SET CalcMY = AmrMY - interval '1 month' WHERE CalcMY IS NULL;

  PERFORM mf_mark_nearest_moves('tmp_mfcards', 'ofckey', 'iskr', 'mdate', 'mkey', n);
  UPDATE tmp_mfcards t SET
         SbdCode = CASE WHEN t.IsKr <> 0 THEN m.KrSbdCode ELSE m.DbSbdCode END,
         EmpCode = CASE WHEN t.IsKr <> 0 THEN m.KrEmpCode ELSE m.DbEmpCode END,
         Account = CASE WHEN t.IsKr <> 0 THEN m.KrAccount ELSE m.DbAccount END,
         AccLoss = CASE WHEN t.IsKr <> 0 THEN m.KrAccLoss ELSE m.DbAccLoss END,
         Cbc = CASE WHEN t.IsKr <> 0 THEN m.KrCbc ELSE m.DbCbc END,
         AnlCode = CASE WHEN t.IsKr <> 0 THEN m.KrAnlCode ELSE m.DbAnlCode END,
         LosCode = CASE WHEN t.IsKr <> 0 THEN m.KrLosCode ELSE m.DbLosCode END,
         EqpCode = CASE WHEN t.IsKr <> 0 THEN m.KrEqpCode ELSE m.DbEqpCode END,
         AmrCode = CASE WHEN t.IsKr <> 0 THEN m.KrAmrCode ELSE m.DbAmrCode END,
         AmrGroup = CASE WHEN t.IsKr <> 0 THEN m.KrAmrGroup ELSE m.DbAmrGroup END,
         AmrMonth = CASE WHEN t.IsKr <> 0 THEN m.KrAmrMonth ELSE m.DbAmrMonth END,
         AmrNormCur = CASE WHEN t.IsKr <> 0 THEN m.KrAmrNormCur ELSE m.DbAmrNormCur END,
         Cost = CASE WHEN t.IsKr <> 0 THEN m.KrCost ELSE m.DbCost END,
         FlgNorm = COALESCE(CASE WHEN t.IsKr <> 0 THEN m.KrFlgNorm ELSE m.DbFlgNorm END, 0),
         FlgNoCalc = COALESCE(CASE WHEN t.IsKr <> 0 THEN m.KrFlgNoCalc ELSE m.DbFlgNoCalc END, 0),
         Place = CASE WHEN NOT p_place_cols THEN t.Place WHEN t.IsKr <> 0 THEN m.KrPlace ELSE m.DbPlace END,
         MoveLoss = CASE WHEN t.IsKr <> 0 THEN m.KrLoss ELSE m.DbLoss END,
         FlgRace = COALESCE(CASE WHEN t.IsKr <> 0 THEN m.KrFlgRace ELSE m.DbFlgRace END, 0),
         LastNorm = CASE WHEN t.IsKr <> 0 THEN
                      CASE COALESCE(m.KrFlgNorm, 0) WHEN 1 THEN COALESCE(m.KrAmrNorm, 0) ELSE COALESCE(m.KrAmrNormCur, 0)::numeric END
                    ELSE
                      CASE COALESCE(m.DbFlgNorm, 0) WHEN 1 THEN COALESCE(m.DbAmrNorm, 0) ELSE COALESCE(m.DbAmrNormCur, 0)::numeric END
                    END
    FROM MFMove m
   WHERE m.i_key = t.mKey AND t.IsKr IS NOT NULL;

  -- Acquired in or after the month: not charged; written off in it: still charged; earlier: out.
  DELETE FROM tmp_mfcards WHERE BegDate >= n;
  UPDATE tmp_mfcards SET FlgExit = 0 WHERE ExitMY >= n AND FlgExit <> 0;
  DELETE FROM tmp_mfcards WHERE FlgExit <> 0 AND mf_month_diff(ExitMY, n) > 0;

  -- Wear before the charge.
  UPDATE tmp_mfcards SET Loss =
         CASE WHEN COALESCE(mKey, 0) <> 0 THEN
                CASE WHEN LossMY IS NOT NULL AND LossMY > mDate THEN COALESCE(LossLoss, 0) + COALESCE(LossLast, 0) ELSE MoveLoss END
              ELSE
                CASE WHEN LossMY IS NOT NULL THEN COALESCE(LossLoss, 0) + COALESCE(LossLast, 0) ELSE Loss END
         END
   WHERE COALESCE(mKey, 0) <> 0 OR LossMY IS NOT NULL;

  -- Mileage of the last charged month for vehicles charged by mileage.
  UPDATE tmp_mfcards t SET RaceMY = COALESCE((SELECT SUM(a.cnt) FROM avtmoves a
                                               WHERE a.avtcode = t.OfcKey AND a.docdate >= t.CalcMY
                                                 AND a.docdate < t.CalcMY + interval '1 month'), 0)
   WHERE FlgRace <> 0 AND AmrMY <= n;
  -- Months and charge in one pass; every right-hand side sees the wear before the charge.
  UPDATE tmp_mfcards SET LastMon = mf_month_diff(CalcMY, n),
         LastSum = mf_charge(Cost, Loss, CASE FlgRace WHEN 0 THEN Cost ELSE RaceMY END, LastNorm, mf_month_diff(CalcMY, n),
                             FlgNoCalc, LastSum),
         Loss = LEAST(Loss, Cost)
   WHERE AmrMY <= n;
  UPDATE tmp_mfcards SET LastSum = 0 WHERE LastSum < 0;

  INSERT INTO MFLoss (OfcCode, OfcNum, Name, Oftype, InvNum, SbdCode, EmpCode, Account, AccLoss, AnlCode, LosCode, EqpCode,
                      AmrCode, Cbc, AmrGroup, AmrMonth, AmrNormCur, AmrNorm, FlgNorm, Cost, Loss, FlgNoCalc, LastMY, LastMon,
                      LastSum, FlgRace, Race, RaceMY, FlgExit, LastNorm, Place, CalcMY)
  SELECT OfcKey, OfcNum, Name, Oftype, InvNum, SbdCode, EmpCode, Account, AccLoss, AnlCode, LosCode, EqpCode,
         AmrCode, Cbc, AmrGroup, AmrMonth, AmrNormCur, AmrNorm, FlgNorm, Cost, Loss, FlgNoCalc, LastMY, LastMon,
         LastSum, FlgRace, COALESCE(Race, 0), RaceMY, FlgExit, CASE FlgNoCalc WHEN 0 THEN LastNorm ELSE 0 END,
         CASE WHEN p_place_cols THEN Place END, n
    FROM tmp_mfcards;
  GET DIAGNOSTICS charged = ROW_COUNT;

  INSERT INTO mfloss_before (ofccode, lastmy, lastmon, lastsum, lastnorm, racemy)
  SELECT m.OfcKey, m.LastMY, m.LastMon, m.LastSum, m.LastNorm, m.RaceMY
    FROM MFCard m JOIN tmp_mfcards t ON t.OfcKey = m.OfcKey
   WHERE t.LossMY IS NULL
      ON CONFLICT (ofccode) DO UPDATE SET lastmy = EXCLUDED.lastmy, lastmon = EXCLUDED.lastmon, lastsum = EXCLUDED.lastsum,
         lastnorm = EXCLUDED.lastnorm, racemy = EXCLUDED.racemy;

  -- The card keeps the norm its snapshot records, so that a roll-back restores it exactly.
  UPDATE MFCard Dst SET LastMY = n, LastMon = COALESCE(Src.LastMon, 0),
         Loss = COALESCE(Dst.Loss, 0) + COALESCE(Src.LastSum, 0), LastSum = COALESCE(Src.LastSum, 0),
         Race = COALESCE(Dst.Race, 0) + COALESCE(Src.RaceMY, 0)::int, RaceMY = COALESCE(Src.RaceMY, 0)::int,
         LastNorm = CASE Src.FlgNoCalc WHEN 0 THEN Src.LastNorm ELSE 0 END
    FROM tmp_mfcards Src
   WHERE Dst.OfcKey = Src.OfcKey;

  PERFORM mf_save_period(p_section, n);
  DROP TABLE tmp_mfcards;
  RETURN charged;
END
$$;
