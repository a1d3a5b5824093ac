-- A document made here points to itself as its own document and header document.
CREATE OR REPLACE FUNCTION buhOperDocSelfIds() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF COALESCE(NEW.Doc_Id, 0) = 0 AND COALESCE(NEW.Table_Id, '') <> '' THEN
    NEW.Doc_Id := NEW.Code;
  END IF;
  IF COALESCE(NEW.HDoc_Id, 0) = 0 AND COALESCE(NEW.HTable_Id, '') <> '' THEN
    NEW.HDoc_Id := NEW.Code;
  END IF;
  RETURN NEW;
END $$;
