-- After a reconnect: moves the listed locks of the caller's former session (p_pid, p_start) to
-- the calling session, so they stay live. Only locks of the same login move, and only those
-- still held by that former session (nobody took them over meanwhile). Returns the moved ones.
CREATE OR REPLACE FUNCTION AmbRestampLocks(p_pid INTEGER, p_start TIMESTAMPTZ, p_tblids TEXT[], p_docids TEXT[])
RETURNS TABLE (TblId TEXT, DocID TEXT)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = public, pg_catalog, pg_temp
AS $$
#variable_conflict use_column
DECLARE
  v_start TIMESTAMPTZ;
BEGIN
  SELECT backend_start INTO v_start FROM pg_stat_activity WHERE pid = pg_backend_pid();
  RETURN QUERY
  UPDATE AmbLocks l
     SET SPID = pg_backend_pid(), LoginTime = v_start
    FROM unnest(p_tblids, p_docids) AS k(t, d)
   WHERE l.SPID = p_pid AND l.LoginTime = p_start AND l.LoginName = session_user
     AND lower(l.TblId) = lower(k.t) AND lower(l.DocID) = lower(k.d)
  RETURNING l.TblId, l.DocID;
END
$$;
REVOKE ALL ON FUNCTION AmbRestampLocks(INTEGER, TIMESTAMPTZ, TEXT[], TEXT[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbRestampLocks(INTEGER, TIMESTAMPTZ, TEXT[], TEXT[]) TO amb_user;
