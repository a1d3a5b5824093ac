CREATE OR REPLACE FUNCTION AmbRightsChanged() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  UPDATE AmbRightsGeneration SET N = N + 1 WHERE Id = 1;
  RETURN NULL;
END
$$;
