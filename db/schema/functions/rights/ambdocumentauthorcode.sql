-- The user code a document keeps of who wrote it (UserId of procurements, contracts, entries,
-- notices, ...) is the session's user, whatever the client sends. Set as a row is added and as a
-- change names the column, so that a change that leaves the column alone costs nothing; a change
-- that names it with the value it has keeps it. A row the session removed and now puts back
-- exactly as it was (but for the author) keeps the author it had (AmbNoteRemovedAuthors).

CREATE OR REPLACE FUNCTION AmbDocumentAuthorCode() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  kept JSONB;
BEGIN
  IF pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'UPDATE' AND NEW.UserId IS NOT DISTINCT FROM OLD.UserId THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'INSERT' AND current_setting('amb.removed_authors', true) = 'on' THEN
    kept := AmbKeptAuthor(TG_RELID, to_jsonb(NEW) - 'userid');
    IF kept IS NOT NULL THEN
      NEW.UserId := (kept #>> '{}')::integer;
      RETURN NEW;
    END IF;
  END IF;
  NEW.UserId := AmbUserCode();
  RETURN NEW;
END
$$;
