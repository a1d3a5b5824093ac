CREATE OR REPLACE FUNCTION mf_shz_doc_delete() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM BUHPROV WHERE lower(HTable_Id) = 'mfshzhdr' AND HDoc_Id = OLD.i_Key) THEN
    RAISE EXCEPTION 'Для данного документа существуют проводки. Удаление невозможно' USING ERRCODE = 'UA001';
  END IF;
  UPDATE MFLoss SET ShzDocCode = 0 WHERE ShzDocCode = OLD.i_Key;
  DELETE FROM BuhOperDoc WHERE lower(HTable_Id) = 'mfshzhdr' AND HDoc_Id = OLD.i_Key;
  RETURN OLD;
END $$;
