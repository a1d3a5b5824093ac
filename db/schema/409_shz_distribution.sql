-- Distribution of charged depreciation by cost codes: the document's centre, the filled-line
-- mark, the fill under the register's lock, and the charges freed with their line or document.

ALTER TABLE MfShzHdr ADD COLUMN IF NOT EXISTS Reg SMALLINT NULL;
ALTER TABLE MfShzLst ADD COLUMN IF NOT EXISTS IsAuto SMALLINT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS mfloss_shzdoc ON MFLoss (ShzDocCode);
CREATE INDEX IF NOT EXISTS mfshzlst_hdr ON MfShzLst (HdrCode);

-- Takes the charges p_keys into document p_doc: only those still undistributed and not zero are
-- stamped, and the lines (one per cost code and budget of the cards) are built from exactly
-- those, under the register lock of every centre and chart concerned, so that two fills never
-- take a charge twice and a fill never stamps a charge a running roll-back removes.
CREATE OR REPLACE FUNCTION mf_shz_fill(p_doc INTEGER, p_keys INTEGER[]) RETURNS INTEGER
LANGUAGE plpgsql AS $$
DECLARE
  r RECORD;
  n INTEGER;
BEGIN
  PERFORM 1 FROM MfShzHdr WHERE i_Key = p_doc FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Документ распределения не найден' USING ERRCODE = 'UA001';
  END IF;
  FOR r IN SELECT DISTINCT COALESCE(c.Reg, 0) AS reg, COALESCE(c.Plan_Id, '') AS plan
             FROM MFLoss l JOIN MFCard c ON c.OfcKey = l.OfcCode
            WHERE l.i_key = ANY (p_keys)
            ORDER BY 1, 2 LOOP
    PERFORM mf_register_lock(r.reg, r.plan);
  END LOOP;
  WITH taken AS (
    UPDATE MFLoss l SET ShzDocCode = p_doc
      FROM MFCard c
     WHERE c.OfcKey = l.OfcCode AND l.i_key = ANY (p_keys)
       AND COALESCE(l.ShzDocCode, 0) = 0 AND COALESCE(l.LastSum, 0) <> 0
    RETURNING l.LosCode, c.BudCode, l.LastSum)
  INSERT INTO MfShzLst (HdrCode, Shz, BudCode, ResSum, IsAuto)
  SELECT p_doc, LosCode, BudCode, COALESCE(SUM(LastSum), 0), 1 FROM taken GROUP BY LosCode, BudCode;
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END
$$;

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
DROP TRIGGER IF EXISTS mfshzlst_delete ON MfShzLst;
CREATE TRIGGER mfshzlst_delete BEFORE DELETE ON MfShzLst FOR EACH ROW EXECUTE FUNCTION mf_shz_line_delete();

CREATE OR REPLACE FUNCTION mf_shz_doc_delete() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM BUHPROV WHERE lower(HTable_Id) = 'mfshzhdr' AND HDoc_Id = OLD.i_Key) THEN
    RAISE EXCEPTION 'Для данного документа существуют проводки. Удаление невозможно' USING ERRCODE = 'UA001';
  END IF;
  UPDATE MFLoss SET ShzDocCode = 0 WHERE ShzDocCode = OLD.i_Key;
  DELETE FROM BuhOperDoc WHERE lower(HTable_Id) = 'mfshzhdr' AND HDoc_Id = OLD.i_Key;
  RETURN OLD;
END $$;
DROP TRIGGER IF EXISTS mfshzhdr_delete ON MfShzHdr;
CREATE TRIGGER mfshzhdr_delete BEFORE DELETE ON MfShzHdr FOR EACH ROW EXECUTE FUNCTION mf_shz_doc_delete();
