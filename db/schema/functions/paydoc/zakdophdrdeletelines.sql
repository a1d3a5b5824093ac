-- An agreement takes its breakdown lines with it, in the statement that deletes it.
CREATE OR REPLACE FUNCTION ZakDopHdrDeleteLines() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM ZakLst WHERE HdrKind = 2 AND HdrCode = OLD.Id;
  RETURN OLD;
END $$;
