CREATE OR REPLACE FUNCTION AmbLowerNoticeTableId() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.Table_Id := lower(NEW.Table_Id);
  RETURN NEW;
END $$;
