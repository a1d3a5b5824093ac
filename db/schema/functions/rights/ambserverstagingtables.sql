-- The import staging tables: a login sees and writes only the rows it staged itself, so that one
-- clerk's import neither reads, poisons nor wipes another's (administrators' imports included).
CREATE OR REPLACE FUNCTION AmbServerStagingTables() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  t RECORD;
BEGIN
  FOR t IN SELECT to_regclass(n) AS Rel FROM unnest(ARRAY['tmposbex', 'tmposdop', 'tmposokof', 'tmpstorhead']) n
            WHERE to_regclass(n) IS NOT NULL
  LOOP
    EXECUTE format('ALTER TABLE %s ENABLE ROW LEVEL SECURITY', t.Rel);
    EXECUTE format('DROP POLICY IF EXISTS amb_own ON %s', t.Rel);
    EXECUTE format('CREATE POLICY amb_own ON %s FOR ALL USING (UsrName = session_user::text) WITH CHECK (UsrName = session_user::text)',
                   t.Rel);
  END LOOP;
END
$$;
