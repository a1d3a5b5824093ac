-- An entry posted by hand, with no source document, is its own document: the program writes its
-- key into Doc_Id (and HDoc_Id when empty), so that each such entry is an operation of its own.
UPDATE BUHPROV
   SET Doc_Id = KeyProv,
       HDoc_Id = CASE WHEN COALESCE(HDoc_Id, 0) = 0 THEN KeyProv ELSE HDoc_Id END
 WHERE Doc_Id IS NULL AND COALESCE(Table_Id, '') = '';
