-- A changed line brings its block (the old and the new one) up to date.
CREATE OR REPLACE FUNCTION bfpline_touch_block() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP <> 'INSERT' THEN
    UPDATE bfpblock SET keyblc = keyblc WHERE keyblc = OLD.keyblc;
  END IF;
  IF TG_OP <> 'DELETE' AND (TG_OP = 'INSERT' OR NEW.keyblc IS DISTINCT FROM OLD.keyblc) THEN
    UPDATE bfpblock SET keyblc = keyblc WHERE keyblc = NEW.keyblc;
  END IF;
  RETURN NULL;
END $$;
