CREATE OR REPLACE FUNCTION TblToTbl_Lower() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.SrcTbl := lower(NEW.SrcTbl);
  NEW.DstTbl := lower(NEW.DstTbl);
  NEW.SrcHTbl := lower(NEW.SrcHTbl);
  RETURN NEW;
END $$;
