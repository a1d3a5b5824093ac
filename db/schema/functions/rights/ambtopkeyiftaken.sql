-- The highest key past a taken one is told only to the key trigger of an insert.
CREATE OR REPLACE FUNCTION AmbTopKeyIfTaken(p_table REGCLASS, p_key BIGINT) RETURNS BIGINT
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  v_col TEXT;
  v_top BIGINT;
BEGIN
  IF pg_trigger_depth() = 0 THEN RETURN NULL; END IF;
  -- Only the key columns of the tables the read policies guard.
  IF NOT EXISTS (SELECT 1 FROM pg_policy p WHERE p.polrelid = p_table AND p.polname = 'amb_centre') THEN RETURN NULL; END IF;
  v_col := AmbKeyColumn(p_table);
  IF v_col IS NULL THEN RETURN NULL; END IF;
  EXECUTE format('SELECT max(%1$I) FROM %2$s WHERE EXISTS (SELECT 1 FROM %2$s WHERE %1$I = $1)', v_col, p_table)
    INTO v_top USING p_key;
  RETURN v_top;
END
$$;
REVOKE ALL ON FUNCTION AmbTopKeyIfTaken(REGCLASS, BIGINT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbTopKeyIfTaken(REGCLASS, BIGINT) TO amb_user;
