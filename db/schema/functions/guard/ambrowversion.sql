CREATE OR REPLACE FUNCTION AmbRowVersion() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  -- An insert has its version from the column's default already.
  IF TG_OP = 'UPDATE' OR NEW.TimeStamp IS NULL THEN
    NEW.TimeStamp := nextval('amb_rowversion_seq');
  END IF;
  RETURN NEW;
END $$;
