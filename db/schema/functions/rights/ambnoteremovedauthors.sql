-- Notes, for the session that removes them, the authors of rows it removes that another user
-- wrote, so that the same row put back keeps its author (AmbDocumentAuthorCode). What an earlier
-- session of the same process id left goes first.
CREATE OR REPLACE FUNCTION AmbNoteRemovedAuthors() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  v_started TIMESTAMPTZ;
  v_me INTEGER;
BEGIN
  IF pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN
    RETURN NULL;
  END IF;
  SELECT a.backend_start INTO v_started FROM pg_stat_get_activity(pg_backend_pid()) a;
  v_me := AmbUserCode();
  DELETE FROM AmbRemovedAuthor WHERE Pid = pg_backend_pid() AND Started <> v_started;
  INSERT INTO AmbRemovedAuthor (Pid, Started, Rel, RowData, UserId)
    SELECT pg_backend_pid(), v_started, TG_RELID, to_jsonb(g) - 'userid', g.UserId
      FROM AmbRemovedGone g WHERE g.UserId IS DISTINCT FROM v_me;
  RETURN NULL;
END
$$;
