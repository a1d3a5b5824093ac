CREATE OR REPLACE FUNCTION AmbUserRight(p_path TEXT, p_name TEXT) RETURNS TEXT
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
BEGIN
  RETURN AmbUserRightOf(p_path, p_name, AmbUserCode(), AmbUserGroupCode());
END
$$;
