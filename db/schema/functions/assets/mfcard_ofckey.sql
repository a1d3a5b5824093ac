-- Other tables refer to a card by OfcKey; stock and the chart move insert 0 there, the record
-- layer inserts none: either way the card's key becomes its own identity.
CREATE OR REPLACE FUNCTION mfcard_ofckey() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.OfcKey IS NULL OR NEW.OfcKey = 0 THEN
    NEW.OfcKey := NEW.i_key;
  END IF;
  RETURN NEW;
END
$$;
