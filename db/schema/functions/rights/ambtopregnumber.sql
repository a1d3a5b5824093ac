-- Procurement: the register number of the year (ZakHdr, ZakClaim, ZakPlanHdr).
CREATE OR REPLACE FUNCTION AmbTopRegNumber(p_table TEXT, p_year INTEGER) RETURNS INTEGER
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  v_top INTEGER;
BEGIN
  IF lower(p_table) NOT IN ('zakhdr', 'zakclaim', 'zakplanhdr') THEN
    RAISE EXCEPTION 'no register numbers in table %', p_table USING ERRCODE = 'invalid_parameter_value';
  END IF;
  EXECUTE format('SELECT max(NumReg) FROM %I WHERE DateReg >= make_date($1, 1, 1) AND DateReg < make_date($1 + 1, 1, 1)',
                 lower(p_table))
    INTO v_top USING p_year;
  RETURN v_top;
END
$$;
REVOKE ALL ON FUNCTION AmbTopRegNumber(TEXT, INTEGER) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbTopRegNumber(TEXT, INTEGER) TO amb_user;
