-- The author a row the session removed had, for the same row put back (all but the author as it
-- was): the note is used up and its author returned as JSON, or NULL when no note matches. Only
-- the session's own notes are read, so it tells a clerk nothing of others' rows.
CREATE OR REPLACE FUNCTION AmbKeptAuthor(p_rel OID, p_row JSONB) RETURNS JSONB
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  v_author JSONB;
BEGIN
  DELETE FROM AmbRemovedAuthor
   WHERE ctid = (SELECT r.ctid FROM AmbRemovedAuthor r
                  WHERE r.Pid = pg_backend_pid() AND r.Rel = p_rel
                    AND r.Started = (SELECT a.backend_start FROM pg_stat_get_activity(pg_backend_pid()) a)
                    AND r.RowData = p_row
                  ORDER BY r.Seq DESC LIMIT 1)
  RETURNING Author INTO v_author;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  RETURN COALESCE(v_author, 'null'::jsonb);
END
$$;
