CREATE OR REPLACE FUNCTION AmbCouAllowed(p_cou INTEGER) RETURNS BOOLEAN
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_centres TEXT;
BEGIN
  IF COALESCE(p_cou, 0) = 0 THEN RETURN true; END IF;
  v_centres := AmbSessionCentres();
  RETURN v_centres = 'all' OR strpos(v_centres, ',' || p_cou::text || ',') > 0;
END
$$;
