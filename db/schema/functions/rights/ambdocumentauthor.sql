-- The author of a document (arguments: the width of its column ShUser, and 'short' where the
-- window writes the user's short name): the session's login, or its user's short name, cut to
-- the column. It runs for every row a save or an import adds: the login's branch is a plain
-- assignment without a query, which the server works out without starting a statement. A row
-- the session removed and now puts back as it was keeps the author it had (AmbNoteRemovedAuthors);
-- only a session that noted such rows looks for them.
CREATE OR REPLACE FUNCTION AmbDocumentAuthor() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  kept JSONB;
BEGIN
  IF pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN
    RETURN NEW;
  END IF;
  IF current_setting('amb.removed_authors', true) = 'on' THEN
    kept := AmbKeptAuthor(TG_RELID, to_jsonb(NEW) - 'shuser');
    IF kept IS NOT NULL THEN
      NEW.ShUser := kept #>> '{}';
      RETURN NEW;
    END IF;
  END IF;
  IF TG_NARGS > 1 AND TG_ARGV[1] = 'short' THEN
    NEW.ShUser := left(COALESCE((SELECT u.ShrName FROM UsrList u
                                  WHERE upper(u.UsrName) = upper(session_user::text COLLATE "default")
                                    AND COALESCE(u.Del, 0) = 0 ORDER BY u.UsrCode LIMIT 1),
                                left(session_user::text, 8)), TG_ARGV[0]::integer);
  ELSE
    NEW.ShUser := left(session_user::text, TG_ARGV[0]::integer);
  END IF;
  RETURN NEW;
END
$$;
