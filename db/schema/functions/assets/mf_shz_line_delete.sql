-- A line or document with entries is never deleted; a filled line gives its charges back.
CREATE OR REPLACE FUNCTION mf_shz_line_delete() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM BUHPROV WHERE lower(Table_Id) = 'mfshzlst' AND Doc_Id = OLD.i_Key) THEN
    RAISE EXCEPTION 'Для данного ШПЗ существуют проводки. Удаление невозможно' USING ERRCODE = 'UA001';
  END IF;
  IF COALESCE(OLD.IsAuto, 0) <> 0 THEN
    UPDATE MFLoss l SET ShzDocCode = 0
      FROM MFCard c
     WHERE l.ShzDocCode = OLD.HdrCode AND l.LosCode IS NOT DISTINCT FROM OLD.Shz
       AND c.OfcKey = l.OfcCode AND c.BudCode IS NOT DISTINCT FROM OLD.BudCode;
    -- The last filled line of its code takes whatever the code still holds (a card whose budget
    -- changed since, or a card gone).
    IF NOT EXISTS (SELECT 1 FROM MfShzLst
                    WHERE HdrCode = OLD.HdrCode AND Shz IS NOT DISTINCT FROM OLD.Shz AND COALESCE(IsAuto, 0) <> 0
                      AND i_Key <> OLD.i_Key) THEN
      UPDATE MFLoss SET ShzDocCode = 0 WHERE ShzDocCode = OLD.HdrCode AND LosCode IS NOT DISTINCT FROM OLD.Shz;
    END IF;
  END IF;
  DELETE FROM BuhOperDoc WHERE lower(Table_Id) = 'mfshzlst' AND Doc_Id = OLD.i_Key;
  RETURN OLD;
END $$;
