-- Undoes month p_month and every later one of the register; the stored period must be p_month
-- and becomes the month before.
CREATE OR REPLACE FUNCTION mf_rollback_amort(p_place VARCHAR, p_reg INTEGER, p_plan VARCHAR, p_month TIMESTAMP,
                                             p_section VARCHAR) RETURNS INTEGER
LANGUAGE plpgsql AS $$
DECLARE
  m TIMESTAMP := date_trunc('month', p_month);
  undone INTEGER;
BEGIN
  PERFORM mf_register_lock(p_reg, p_plan);
  PERFORM mf_check_period(p_section, m);
  IF EXISTS (SELECT 1 FROM MFLoss l JOIN MFCard c ON l.OfcCode = c.OfcKey
              WHERE COALESCE(c.Place, '') = COALESCE(p_place, '') AND c.Reg = p_reg AND c.Plan_Id = p_plan
                AND l.CalcMY >= m AND COALESCE(l.ShzDocCode, 0) <> 0) THEN
    RAISE EXCEPTION 'Операция невозможна. По начисленному износу имеются документы.' USING ERRCODE = 'UA001';
  END IF;

  DROP TABLE IF EXISTS tmp_mfamor;
  CREATE TEMP TABLE tmp_mfamor ON COMMIT DROP AS
  SELECT l.OfcCode AS oCode, COALESCE(SUM(l.LastSum), 0) AS slSum, COALESCE(SUM(l.RaceMY), 0) AS srMY,
         NULL::timestamp AS lMY, 0 AS lMon, 0::numeric(19,4) AS lSum, 0::numeric(28,3) AS lNorm, 0 AS rMY
    FROM MFLoss l JOIN MFCard c ON l.OfcCode = c.OfcKey
   WHERE COALESCE(c.Place, '') = COALESCE(p_place, '') AND l.CalcMY >= m AND c.Plan_Id = p_plan AND c.Reg = p_reg
   GROUP BY l.OfcCode;
  UPDATE tmp_mfamor a SET lMY = s.CalcMY, lMon = COALESCE(s.LastMon, 0), lSum = COALESCE(s.LastSum, 0),
         lNorm = COALESCE(s.LastNorm, 0), rMY = COALESCE(s.RaceMY, 0)
    FROM (SELECT DISTINCT ON (OfcCode) OfcCode, CalcMY, LastMon, LastSum, LastNorm, RaceMY FROM MFLoss
           WHERE CalcMY < m ORDER BY OfcCode, CalcMY DESC, i_key DESC) s
   WHERE s.OfcCode = a.oCode;
  UPDATE tmp_mfamor a SET lMY = b.lastmy, lMon = b.lastmon, lSum = b.lastsum, lNorm = b.lastnorm, rMY = b.racemy
    FROM mfloss_before b
   WHERE b.ofccode = a.oCode AND NOT EXISTS (SELECT 1 FROM MFLoss l WHERE l.OfcCode = a.oCode AND l.CalcMY < m);

  UPDATE MFCard SET LastMY = a.lMY, LastMon = a.lMon, LastSum = a.lSum, LastNorm = a.lNorm, RaceMY = a.rMY,
         Race = Race - a.srMY, Loss = Loss - a.slSum
    FROM tmp_mfamor a
   WHERE OfcKey = a.oCode;
  DELETE FROM MFLoss l USING tmp_mfamor a WHERE l.OfcCode = a.oCode AND l.CalcMY >= m;
  GET DIAGNOSTICS undone = ROW_COUNT;
  DELETE FROM mfloss_before b USING tmp_mfamor a
   WHERE b.ofccode = a.oCode AND NOT EXISTS (SELECT 1 FROM MFLoss l WHERE l.OfcCode = b.ofccode);

  PERFORM mf_save_period(p_section, m - interval '1 month');
  DROP TABLE tmp_mfamor;
  RETURN undone;
END
$$;
