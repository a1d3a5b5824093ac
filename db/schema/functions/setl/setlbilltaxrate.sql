-- Title data of setl's bill prints: one row per bill, derived on the server in one call, so a
-- print that fails half-way leaves nothing behind in the session for the next one to trip on.

-- The VAT rate of a bill: from its lines when every line carries exactly one tax and all of
-- them are one and the same non-zero percentage; else the contract's rate when the tax's share
-- of the base matches it within 0.01 points; else NULL.
CREATE OR REPLACE FUNCTION SetlBillTaxRate(p_key INTEGER, p_base NUMERIC, p_tax NUMERIC, p_agh DOUBLE PRECISION)
RETURNS DOUBLE PRECISION LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_rate DOUBLE PRECISION;
  v_lines INTEGER;
  v_single INTEGER;
BEGIN
  SELECT count(*), count(*) FILTER (WHERE (SELECT count(*) FROM listtax t WHERE t.keyblc = b.keyblc) = 1)
    INTO v_lines, v_single
    FROM listblc b WHERE b.keybill = p_key;
  IF v_lines > 0 AND v_lines = v_single THEN
    IF (SELECT count(*) FROM (SELECT DISTINCT argument, COALESCE(operation, ' ') FROM listtax WHERE keybill = p_key) d) = 1 THEN
      SELECT argument INTO v_rate FROM listtax
        WHERE keybill = p_key AND operation = '%' AND COALESCE(argument, 0) <> 0 LIMIT 1;
    END IF;
  END IF;
  IF COALESCE(v_rate, 0) = 0 AND COALESCE(p_base, 0) <> 0
     AND round(abs(COALESCE(p_tax, 0) / p_base * 100 - COALESCE(p_agh, 0)::NUMERIC), 4) <= 0.01 THEN
    v_rate := p_agh;
  END IF;
  RETURN v_rate;
END $$;
GRANT EXECUTE ON FUNCTION SetlBillTaxRate(INTEGER, NUMERIC, NUMERIC, DOUBLE PRECISION) TO amb_user;
