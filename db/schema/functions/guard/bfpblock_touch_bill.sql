-- A changed block brings its bill (the old and the new one) up to date.
CREATE OR REPLACE FUNCTION bfpblock_touch_bill() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP <> 'INSERT' THEN
    UPDATE bfpbill SET keybill = keybill WHERE keybill = OLD.keybill;
  END IF;
  IF TG_OP <> 'DELETE' AND (TG_OP = 'INSERT' OR NEW.keybill IS DISTINCT FROM OLD.keybill) THEN
    UPDATE bfpbill SET keybill = keybill WHERE keybill = NEW.keybill;
  END IF;
  RETURN NULL;
END $$;
