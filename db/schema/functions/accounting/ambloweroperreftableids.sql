-- Table ids are kept lower case; readers compare lower case.
CREATE OR REPLACE FUNCTION AmbLowerOperRefTableIds() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.Table_Id := lower(NEW.Table_Id);
  NEW.DTable_Id := lower(NEW.DTable_Id);
  RETURN NEW;
END $$;
