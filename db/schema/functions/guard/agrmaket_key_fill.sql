CREATE OR REPLACE FUNCTION agrmaket_key_fill() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF COALESCE(NEW.KeyMkt, 0) = 0 THEN
    NEW.KeyMkt := NEW.Mkt_id;
  END IF;
  RETURN NEW;
END $$;
