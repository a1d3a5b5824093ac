-- Table ids of source documents are kept in lower case whoever writes them.
CREATE OR REPLACE FUNCTION AmbLowerTableIds() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.Table_Id := lower(NEW.Table_Id);
  NEW.HTable_Id := lower(NEW.HTable_Id);
  RETURN NEW;
END $$;
