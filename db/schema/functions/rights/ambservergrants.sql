CREATE OR REPLACE FUNCTION AmbServerGrants() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  t RECORD;
BEGIN
  FOR t IN SELECT c.oid::regclass AS Rel, c.relkind, c.relacl IS NULL AS Fresh FROM pg_class c
            WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v', 'm', 'S')
  LOOP
    IF t.relkind IN ('v', 'm') THEN
      EXECUTE format('REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON %s FROM PUBLIC, amb_user', t.Rel);
    ELSIF t.relkind = 'S' THEN
      EXECUTE format('REVOKE UPDATE ON SEQUENCE %s FROM PUBLIC, amb_user', t.Rel);
      EXECUTE format('GRANT USAGE, SELECT ON SEQUENCE %s TO amb_user', t.Rel);
      EXECUTE format('GRANT USAGE, SELECT, UPDATE ON SEQUENCE %s TO amb_admin', t.Rel);
    ELSE
      -- A truncation passes no check: the administrators' alone.
      IF has_table_privilege('amb_user', t.Rel, 'TRUNCATE') THEN
        EXECUTE format('GRANT TRUNCATE ON %s TO amb_admin', t.Rel);
      END IF;
      EXECUTE format('REVOKE TRUNCATE ON %s FROM PUBLIC, amb_user', t.Rel);
      -- Made by a role whose default privileges give clerks nothing: read as every table.
      IF t.Fresh THEN
        EXECUTE format('GRANT SELECT ON %s TO amb_user', t.Rel);
        EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE, TRUNCATE ON %s TO amb_admin', t.Rel);
      END IF;
      -- A new table guarded by a check is written by clerks (one they may not write at all was
      -- closed on purpose and stays so).
      IF AmbWritesChecked(t.Rel) AND NOT has_table_privilege('amb_user', t.Rel, 'INSERT, UPDATE, DELETE') THEN
        EXECUTE format('GRANT INSERT, UPDATE, DELETE ON %s TO amb_user', t.Rel);
      END IF;
    END IF;
  END LOOP;
  GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO amb_definer;

  -- Every trigger function reads the suite's tables by a fixed path, so that a temporary table
  -- of the same name cannot stand in for one.
  FOR t IN SELECT p.oid::regprocedure AS Fn FROM pg_proc p
            WHERE p.pronamespace = 'public'::regnamespace AND p.prorettype = 'trigger'::regtype
              AND NOT EXISTS (SELECT 1 FROM unnest(p.proconfig) s WHERE s LIKE 'search\_path=%')
  LOOP
    EXECUTE format('ALTER FUNCTION %s SET search_path = public, pg_catalog, pg_temp', t.Fn);
  END LOOP;
END
$$;
