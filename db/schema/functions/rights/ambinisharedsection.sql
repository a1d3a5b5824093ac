-- The sections the programs declare shared.
CREATE OR REPLACE FUNCTION AmbIniSharedSection(p_section TEXT) RETURNS BOOLEAN
LANGUAGE sql IMMUTABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT lower(AmbIniTrim(p_section)) IN ('demandsect', 'somecfg', 'plpsvodreg');
$$;
