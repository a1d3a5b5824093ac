CREATE OR REPLACE FUNCTION AmbRowVersion() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  -- An insert has its version from the column's default already.
  IF TG_OP = 'INSERT' AND NEW.TimeStamp IS NOT NULL THEN
    RETURN NEW;
  END IF;
  -- A window that leaves its document unsaved puts the row back with the version it had, so the
  -- main office is not sent it again as changed.
  IF TG_OP = 'UPDATE' AND current_setting('amb.takeback', true) = 'on' AND NEW.TimeStamp <= OLD.TimeStamp THEN
    RETURN NEW;
  END IF;
  NEW.TimeStamp := nextval('amb_rowversion_seq');
  RETURN NEW;
END $$;
