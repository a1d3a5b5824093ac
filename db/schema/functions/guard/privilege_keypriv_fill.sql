CREATE OR REPLACE FUNCTION privilege_keypriv_fill() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF COALESCE(NEW.keyPriv, 0) = 0 THEN
    NEW.keyPriv := NEW.ikey;
  END IF;
  RETURN NEW;
END $$;
