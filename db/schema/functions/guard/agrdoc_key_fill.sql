CREATE OR REPLACE FUNCTION agrdoc_key_fill() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF COALESCE(NEW.KeyAgrDoc, 0) = 0 THEN
    NEW.KeyAgrDoc := NEW.AgrDoc_id;
  END IF;
  RETURN NEW;
END $$;
