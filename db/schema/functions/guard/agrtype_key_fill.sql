CREATE OR REPLACE FUNCTION agrtype_key_fill() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF COALESCE(NEW.KeyAgrType, 0) = 0 THEN
    NEW.KeyAgrType := NEW.AgrType_id;
  END IF;
  RETURN NEW;
END $$;
