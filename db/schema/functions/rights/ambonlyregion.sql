-- The only row of the settlement regions, else none.
CREATE OR REPLACE FUNCTION AmbOnlyRegion() RETURNS INTEGER
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v_code INTEGER;
  v_rows INTEGER;
BEGIN
  EXECUTE 'SELECT min(Code), count(*) FROM ClrRegion' INTO v_code, v_rows;
  RETURN CASE WHEN v_rows = 1 THEN v_code END;
END
$$;
