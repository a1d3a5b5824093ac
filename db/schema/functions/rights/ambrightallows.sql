-- A right the database lacks allows nothing.
CREATE OR REPLACE FUNCTION AmbRightAllows(p_path TEXT, p_name TEXT, p_level INTEGER, p_names TEXT[],
                                          p_usr INTEGER, p_grp INTEGER) RETURNS BOOLEAN
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_kind  SMALLINT;
  v_list  TEXT;
  v_value TEXT;
  v_level INTEGER;
BEGIN
  SELECT kind, varlst INTO v_kind, v_list FROM DefRights
   WHERE COALESCE(path, '') = COALESCE(p_path, '') AND name = p_name ORDER BY rkey LIMIT 1;
  IF NOT FOUND THEN RETURN false; END IF;
  v_value := upper(COALESCE(AmbUserRightOf(p_path, p_name, p_usr, p_grp), ''));
  IF v_kind = 3 THEN
    RETURN COALESCE(string_to_array(v_value, ';') && (SELECT array_agg(upper(n)) FROM unnest(p_names) n), false);
  END IF;
  IF p_level IS NULL THEN RETURN false; END IF;
  IF v_kind = 1 THEN
    v_level := CASE WHEN v_value IN ('ДА', 'TRUE', '1') THEN 1 ELSE 0 END;
  ELSE
    v_level := COALESCE(array_position(string_to_array(upper(v_list), ';'), v_value), 1) - 1;
  END IF;
  RETURN v_level >= p_level;
END
$$;
