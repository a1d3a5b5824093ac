CREATE OR REPLACE FUNCTION AmbServerAdminTables() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  t RECORD;
BEGIN
  FOR t IN SELECT to_regclass(n) AS Rel FROM unnest(ARRAY['ambinifile', 'buhprvrule', 'buhhoper', 'buhdoper']) n
            WHERE to_regclass(n) IS NOT NULL
  LOOP
    EXECUTE format('REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON %s FROM PUBLIC, amb_user', t.Rel);
    EXECUTE format('GRANT SELECT ON %s TO amb_user', t.Rel);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %s TO amb_admin', t.Rel);
  END LOOP;
END
$$;
