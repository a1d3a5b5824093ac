-- Least privilege for clerks. A table made from now on is only read by them until a check
-- guards its writes; no view is written through (a view runs as its owner, who may be a
-- superuser: a write through the view of the server's databases removed a database); sequences
-- are drawn from, never set; no table is truncated by a clerk (a truncation passes no check).

ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON TABLES FROM amb_user;
ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE UPDATE ON SEQUENCES FROM amb_user;
-- The suite's administrators write every table, as they pass every check.
ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE, TRUNCATE ON TABLES TO amb_admin;
ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO amb_admin;

-- The databases are listed with the rights of the one who lists them.
ALTER VIEW AmbDatabases SET (security_invoker = true);
REVOKE ALL ON AmbDatabases FROM PUBLIC, amb_user;
GRANT SELECT ON AmbDatabases TO PUBLIC;

-- Whether the writes of a table pass a check of the server: its statement checks, a switch
-- right, or row policies for writing.
CREATE OR REPLACE FUNCTION AmbWritesChecked(p_table REGCLASS) RETURNS BOOLEAN
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM pg_trigger t WHERE t.tgrelid = p_table AND NOT t.tgisinternal
                    AND t.tgname IN ('AmbCheckAdd', 'AmbCheckChange', 'AmbCheckDelete', 'AmbCheckSwitch'))
      OR EXISTS (SELECT 1 FROM pg_policy p JOIN pg_class c ON c.oid = p.polrelid
                  WHERE p.polrelid = p_table AND c.relrowsecurity AND p.polcmd <> 'r'
                    AND (p.polqual IS NULL OR pg_get_expr(p.polqual, p.polrelid) <> 'true'
                         OR p.polwithcheck IS NULL OR pg_get_expr(p.polwithcheck, p.polrelid) <> 'true'));
$$;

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

CREATE OR REPLACE FUNCTION AmbServerRights() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  PERFORM AmbServerWriteRights();
  PERFORM AmbServerColumnChecks();
  PERFORM AmbServerReadRights();
  PERFORM AmbServerReadPolicies();
  PERFORM AmbServerGrants();
END
$$;

SELECT AmbServerRights();
