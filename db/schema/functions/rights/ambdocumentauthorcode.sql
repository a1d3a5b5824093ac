-- The user code a document keeps of who wrote it (UserId of procurements, contracts, entries,
-- notices, ...) is the session's user, whatever the client sends. Set as a row is added and as a
-- change names the column, so that a change that leaves the column alone costs nothing.

CREATE OR REPLACE FUNCTION AmbDocumentAuthorCode() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  IF NOT pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN
    NEW.UserId := AmbUserCode();
  END IF;
  RETURN NEW;
END
$$;
