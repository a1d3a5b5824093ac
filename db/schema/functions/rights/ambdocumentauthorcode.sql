-- The user code a document keeps of who wrote it (UserId of procurements, contracts, entries,
-- notices, ...) is the session's user, whatever the client sends. Set as a row is added and as a
-- change names the column, so that a change that leaves the column alone costs nothing; a change
-- that names it with the value it has keeps it. A row the session removed and now puts back
-- exactly as it was (but for the author) keeps the author it had (AmbNoteRemovedAuthors).

CREATE OR REPLACE FUNCTION AmbDocumentAuthorCode() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  kept RECORD;
BEGIN
  IF pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'UPDATE' AND NEW.UserId IS NOT DISTINCT FROM OLD.UserId THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'INSERT' AND EXISTS (SELECT 1 FROM AmbRemovedAuthor WHERE Pid = pg_backend_pid() AND Rel = TG_RELID) THEN
    DELETE FROM AmbRemovedAuthor
     WHERE ctid = (SELECT r.ctid FROM AmbRemovedAuthor r
                    WHERE r.Pid = pg_backend_pid() AND r.Rel = TG_RELID
                      AND r.Started = (SELECT a.backend_start FROM pg_stat_get_activity(pg_backend_pid()) a)
                      AND r.RowData = to_jsonb(NEW) - 'userid' LIMIT 1)
    RETURNING UserId INTO kept;
    IF FOUND THEN
      NEW.UserId := kept.UserId;
      RETURN NEW;
    END IF;
  END IF;
  NEW.UserId := AmbUserCode();
  RETURN NEW;
END
$$;
