-- The demo's entries as the programs write them.
-- An entry posted by hand, with no source document, is its own document: the program writes its
-- key into Doc_Id (and HDoc_Id when empty), so that each such entry is an operation of its own.
UPDATE BUHPROV
   SET Doc_Id = KeyProv,
       HDoc_Id = CASE WHEN COALESCE(HDoc_Id, 0) = 0 THEN KeyProv ELSE HDoc_Id END
 WHERE Doc_Id IS NULL AND COALESCE(Table_Id, '') = '';

-- A cash order posts in its own budget and centre, so its entries show in the journals and
-- statements of that budget and centre.
UPDATE BUHPROV p
   SET BudCode = k.BudCode,
       Reg = COALESCE(NULLIF(k.RegCode, 0), 20),
       DebReg = COALESCE(NULLIF(k.RegCode, 0), 20),
       CreReg = COALESCE(NULLIF(k.RegCode, 0), 20)
  FROM KASSORDER k
 WHERE p.Table_Id = 'korder' AND p.Doc_Id = k.Code AND p.BudCode IS NULL AND p.Reg IS NULL;
