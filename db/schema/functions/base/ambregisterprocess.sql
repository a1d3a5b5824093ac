-- Registers the calling session; rows of sessions that have ended are removed on the way.
-- The session start is taken on the server, never from a client clock.
CREATE OR REPLACE FUNCTION AmbRegisterProcess(p_ver VARCHAR, p_progdate TIMESTAMP, p_host VARCHAR)
RETURNS TIMESTAMPTZ
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
  v_start TIMESTAMPTZ;
BEGIN
  SELECT backend_start INTO v_start FROM pg_stat_activity WHERE pid = pg_backend_pid();
  DELETE FROM AmbProcInfo p
   WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = p.SpId AND a.backend_start = p.LoginTime);
  INSERT INTO AmbProcInfo (SpId, LoginTime, DbId, ProgID, VerName, ProgDate, loginame, HostName)
  SELECT a.pid, a.backend_start, a.datid::oid::bigint::integer, left(a.application_name, 128), left(p_ver, 32),
         p_progdate, left(session_user::text, 128), left(p_host, 128)
    FROM pg_stat_activity a
   WHERE a.pid = pg_backend_pid()
  ON CONFLICT (SpId, LoginTime) DO UPDATE
     SET ProgID = EXCLUDED.ProgID, VerName = EXCLUDED.VerName, ProgDate = EXCLUDED.ProgDate,
         HostName = EXCLUDED.HostName;
  RETURN v_start;
END
$$;
REVOKE ALL ON FUNCTION AmbRegisterProcess(VARCHAR, TIMESTAMP, VARCHAR) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbRegisterProcess(VARCHAR, TIMESTAMP, VARCHAR) TO amb_user;
