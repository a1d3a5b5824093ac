CREATE OR REPLACE FUNCTION BillRefsLowerTblId() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.Tbl_Id := lower(NEW.Tbl_Id);
  RETURN NEW;
END $$;
