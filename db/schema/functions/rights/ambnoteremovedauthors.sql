-- Notes, for the session that removes them, the authors of rows it removes that another user
-- wrote (argument: the author's column, lower case), so that the same row put back keeps its
-- author (AmbKeptAuthor). The notes stay bounded: a session keeps its latest 10000, and the notes
-- of sessions that ended go as a session makes its first.
CREATE OR REPLACE FUNCTION AmbNoteRemovedAuthors() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  v_col TEXT := TG_ARGV[0];
  v_started TIMESTAMPTZ;
  v_me JSONB;
  v_first BOOLEAN;
  v_noted BIGINT;
BEGIN
  IF pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN
    RETURN NULL;
  END IF;
  v_me := CASE WHEN v_col = 'userid' THEN to_jsonb(AmbUserCode()) ELSE to_jsonb(session_user::text) END;
  IF NOT EXISTS (SELECT 1 FROM AmbRemovedGone g WHERE (to_jsonb(g) -> v_col) IS DISTINCT FROM v_me) THEN
    RETURN NULL;
  END IF;
  SELECT a.backend_start INTO v_started FROM pg_stat_get_activity(pg_backend_pid()) a;
  v_first := NOT EXISTS (SELECT 1 FROM AmbRemovedAuthor WHERE Pid = pg_backend_pid() AND Started = v_started);
  IF v_first THEN
    DELETE FROM AmbRemovedAuthor r
     WHERE r.Pid = pg_backend_pid()
        OR NOT EXISTS (SELECT 1 FROM pg_stat_get_activity(NULL) a WHERE a.pid = r.Pid);
  END IF;
  INSERT INTO AmbRemovedAuthor (Pid, Started, Rel, RowData, Author)
    SELECT pg_backend_pid(), v_started, TG_RELID, to_jsonb(g) - v_col, to_jsonb(g) -> v_col
      FROM AmbRemovedGone g WHERE (to_jsonb(g) -> v_col) IS DISTINCT FROM v_me;
  SELECT r.Seq INTO v_noted FROM AmbRemovedAuthor r WHERE r.Pid = pg_backend_pid() ORDER BY r.Seq DESC OFFSET 10000 LIMIT 1;
  IF FOUND THEN
    DELETE FROM AmbRemovedAuthor WHERE Pid = pg_backend_pid() AND Seq <= v_noted;
  END IF;
  PERFORM set_config('amb.removed_authors', 'on', false);
  RETURN NULL;
END
$$;
