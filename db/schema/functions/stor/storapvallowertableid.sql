CREATE OR REPLACE FUNCTION StorApValLowerTableId() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.Tbl_Id := lower(NEW.Tbl_Id);
  RETURN NEW;
END $$;
