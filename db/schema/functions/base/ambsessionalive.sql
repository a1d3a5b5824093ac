-- Whether the session (pid, backend start) is alive. It must see other users' backend_start,
-- which a plain role sees as NULL: it runs as its owner (the superuser applying the schema).
CREATE OR REPLACE FUNCTION AmbSessionAlive(p_pid INTEGER, p_start TIMESTAMPTZ)
RETURNS BOOLEAN
LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
  SELECT EXISTS (SELECT 1 FROM pg_stat_activity WHERE pid = p_pid AND backend_start = p_start);
$$;
REVOKE ALL ON FUNCTION AmbSessionAlive(INTEGER, TIMESTAMPTZ) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbSessionAlive(INTEGER, TIMESTAMPTZ) TO amb_user;
GRANT EXECUTE ON FUNCTION AmbSessionAlive(INTEGER, TIMESTAMPTZ) TO amb_definer;
