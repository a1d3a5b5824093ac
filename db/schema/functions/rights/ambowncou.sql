CREATE OR REPLACE FUNCTION AmbOwnCou() RETURNS INTEGER
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
BEGIN
  RETURN AmbOwnCouOf(AmbUserCode(), AmbUserGroupCode());
END
$$;
