-- Removes the document's lock when the calling session holds it; the number of rows removed.
CREATE OR REPLACE FUNCTION AmbUnlockDoc(p_tblid TEXT, p_docid TEXT)
RETURNS INTEGER
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
  v_rows INTEGER;
BEGIN
  DELETE FROM AmbLocks l
   WHERE lower(l.TblId) = lower(COALESCE(p_tblid, '')) AND lower(l.DocID) = lower(COALESCE(p_docid, ''))
     AND l.SPID = pg_backend_pid()
     AND l.LoginTime = (SELECT backend_start FROM pg_stat_activity WHERE pid = pg_backend_pid());
  GET DIAGNOSTICS v_rows = ROW_COUNT;
  RETURN v_rows;
END
$$;
REVOKE ALL ON FUNCTION AmbUnlockDoc(TEXT, TEXT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbUnlockDoc(TEXT, TEXT) TO amb_user;
