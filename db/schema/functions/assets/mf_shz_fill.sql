-- Takes the charges p_keys into document p_doc: only those still undistributed and not zero are
-- stamped, and the lines (one per cost code and budget of the cards) are built from exactly
-- those, under the register lock of every centre and chart concerned, so that two fills never
-- take a charge twice and a fill never stamps a charge a running roll-back removes.
CREATE OR REPLACE FUNCTION mf_shz_fill(p_doc INTEGER, p_keys INTEGER[]) RETURNS INTEGER
LANGUAGE plpgsql AS $$
DECLARE
  r RECORD;
  n INTEGER;
BEGIN
  PERFORM 1 FROM MfShzHdr WHERE i_Key = p_doc FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Документ распределения не найден' USING ERRCODE = 'UA001';
  END IF;
  FOR r IN SELECT DISTINCT COALESCE(c.Reg, 0) AS reg, COALESCE(c.Plan_Id, '') AS plan
             FROM MFLoss l JOIN MFCard c ON c.OfcKey = l.OfcCode
            WHERE l.i_key = ANY (p_keys)
            ORDER BY 1, 2 LOOP
    PERFORM mf_register_lock(r.reg, r.plan);
  END LOOP;
  WITH taken AS (
    UPDATE MFLoss l SET ShzDocCode = p_doc
      FROM MFCard c
     WHERE c.OfcKey = l.OfcCode AND l.i_key = ANY (p_keys)
       AND COALESCE(l.ShzDocCode, 0) = 0 AND COALESCE(l.LastSum, 0) <> 0
    RETURNING l.LosCode, c.BudCode, l.LastSum)
  INSERT INTO MfShzLst (HdrCode, Shz, BudCode, ResSum, IsAuto)
  SELECT p_doc, LosCode, BudCode, COALESCE(SUM(LastSum), 0), 1 FROM taken GROUP BY LosCode, BudCode;
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END
$$;
