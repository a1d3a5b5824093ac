-- The values every text of a guard contract, claim or suit may name: the contract's counted
-- pending sum, its counterparty reference and code, today's date as text and the address of its
-- first object. A type's parameter expressions read them as columns of the row v.
-- p_family: 0 p_key is a contract, 3 a claim, 4 a suit. p_kind: the type's kind.
CREATE OR REPLACE FUNCTION AgrDocValues(p_key INTEGER, p_family INTEGER, p_kind INTEGER)
RETURNS TABLE (SumWrk NUMERIC(19,4), Spr INTEGER, Code INTEGER, CurDate VARCHAR(20), AgrCode INTEGER,
               ObjKey INTEGER, Adr VARCHAR(100), Str VARCHAR(100), Apr VARCHAR(15), Flr VARCHAR(15),
               Ent VARCHAR(15))
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_agr INTEGER := p_key;
  v_bld VARCHAR(15);
  v_obj INTEGER;
BEGIN
  IF p_family = 3 THEN
    SELECT c.AgrCode INTO v_agr FROM AgrClaim c WHERE c.ClmKey = p_key;
  ELSIF p_family = 4 THEN
    SELECT s.AgrCode INTO v_agr FROM AgrSuit s WHERE s.SuiKey = p_key;
  END IF;
  AgrCode := v_agr;
  CurDate := to_char(LOCALTIMESTAMP, 'DD.MM.YYYY') || ' г.';
  SELECT SUM(l.LstSum) INTO SumWrk FROM AgrObjLst l
   WHERE l.AgrCode = v_agr AND l.HstCode = 0
     AND ((COALESCE(l.ClcAlways, 0) = 0 AND (l.SqnStat & 10) = 0)
          OR (COALESCE(l.ClcAlways, 0) <> 0 AND (l.SqnStat & 3) <> 3 AND (l.SqnStat & 240) <> 48
              AND (l.SqnStat & 12) <> 12));
  SELECT COALESCE(h.CorSpr, 0), CASE WHEN COALESCE(h.CorSpr, 0) = 0 THEN h.AppCode ELSE h.CorCode END
    INTO Spr, Code FROM AgrHdr h WHERE h.AgrKey = v_agr;
  Spr := COALESCE(Spr, 0);
  IF p_family = 0 AND p_kind IN (1, 2) THEN
    IF p_kind = 2 THEN
      SELECT o.ObjKey INTO v_obj FROM AgrObj o WHERE o.AgrCode = v_agr ORDER BY o.ObjKey LIMIT 1;
    ELSE
      SELECT o.ObjKey INTO v_obj FROM AgrObj o WHERE o.AgrCode = v_agr AND (o.CurStat & 12) = 4
       ORDER BY o.ObjKey LIMIT 1;
      IF v_obj IS NULL THEN
        SELECT o.ObjKey INTO v_obj FROM AgrObj o WHERE o.AgrCode = v_agr AND (o.CurStat & 12) = 8
         ORDER BY o.ObjKey LIMIT 1;
      END IF;
    END IF;
    SELECT COALESCE(o.BldNum, ''), COALESCE(o.AprNum, ''), COALESCE(o.FlrNum, ''), COALESCE(o.EntNum, ''),
           COALESCE(r.Name, '')
      INTO v_bld, Apr, Flr, Ent, Str
      FROM AgrObj o LEFT OUTER JOIN Reference r ON r.Code = o.StrCode WHERE o.ObjKey = v_obj;
    ObjKey := v_obj;
    Adr := left(COALESCE(Str, '') || ', ' || COALESCE(v_bld, '') || CASE WHEN COALESCE(Apr, '') <> '' THEN '-' || Apr ELSE '' END, 100);
  END IF;
  RETURN NEXT;
END $$;

-- The counterparty of a text: an application when p_spr is 0, else an individual (kind 2) or a
-- legal entity. The individual's name is given by the caller, who knows the reference's name
-- expression.
CREATE OR REPLACE FUNCTION AgrDocCor(p_spr INTEGER, p_code INTEGER, p_kind INTEGER, p_flat_name VARCHAR)
RETURNS TABLE (Code INTEGER, Name VARCHAR(1024), FullName VARCHAR(1024), ShortName VARCHAR(1024),
               Address VARCHAR(255), FAddress VARCHAR(255), City VARCHAR(30), Post VARCHAR(90),
               Post_r VARCHAR(90), Fio VARCHAR(90), Fio_r VARCHAR(90), Phone VARCHAR(255), Inn VARCHAR(12),
               KPP VARCHAR(30), Account VARCHAR(30), SubAccount VARCHAR(20), NameBank VARCHAR(255),
               Mfo VARCHAR(30), KABank VARCHAR(90), OKONH VARCHAR(30), OKPO VARCHAR(30), OKTMO VARCHAR(11),
               License VARCHAR(90), l_id VARCHAR(30), l_date TIMESTAMP(0), Passport VARCHAR(255))
LANGUAGE sql STABLE AS $$
  SELECT a.AppKey, a.Name, CASE WHEN p_kind = 2 THEN NULL ELSE a.Name END, NULL, a.Address, NULL,
         CASE WHEN p_kind = 2 THEN NULL ELSE left(a.City, 30) END,
         CASE WHEN p_kind = 2 THEN NULL ELSE left(a.Post, 90) END, CASE WHEN p_kind = 2 THEN NULL ELSE left(a.Post_r, 90) END,
         CASE WHEN p_kind = 2 THEN NULL ELSE left(a.FIO, 90) END, CASE WHEN p_kind = 2 THEN NULL ELSE left(a.FIO_R, 90) END,
         a.Phone, CASE WHEN p_kind = 2 THEN NULL ELSE a.Inn END, CASE WHEN p_kind = 2 THEN NULL ELSE a.KPP END,
         CASE WHEN p_kind = 2 THEN NULL ELSE a.Account END, NULL, CASE WHEN p_kind = 2 THEN NULL ELSE a.NameBank END,
         CASE WHEN p_kind = 2 THEN NULL ELSE a.MFO END, CASE WHEN p_kind = 2 THEN NULL ELSE a.Kabank END,
         CASE WHEN p_kind = 2 THEN NULL ELSE a.OKONH END, CASE WHEN p_kind = 2 THEN NULL ELSE a.OKPO END,
         CASE WHEN p_kind = 2 THEN NULL ELSE '' END, CASE WHEN p_kind = 2 THEN NULL ELSE left(a.License, 90) END,
         CASE WHEN p_kind = 2 THEN NULL ELSE left(a.l_id, 30) END, CASE WHEN p_kind = 2 THEN NULL ELSE a.l_date END,
         a.Passport
    FROM AgrAPP a WHERE p_spr = 0 AND a.AppKey = p_code
  UNION ALL
  SELECT f.KeyCnt, p_flat_name, NULL, NULL, f.Address, NULL, NULL, NULL, NULL, NULL, NULL, f.Phone, NULL, NULL, NULL,
         NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, f.Passport
    FROM Flat f WHERE p_spr <> 0 AND p_kind = 2 AND f.KeyCnt = p_code
  UNION ALL
  SELECT r.Code, r.Name, r.FullName, r.ShortName, r.Address, r.FAddress, left(r.City, 30), left(r.Post, 90),
         left(r.Post_r, 90), left(r.FIO, 90), left(r.FIO_R, 90), r.Phone, r.Inn, r.KPP, r.Account, r.SubAccount,
         r.NameBank, r.MFO, r.Kabank, r.OKONH, r.OKPO, left(COALESCE(r.OKTMO, ''), 11), left(r.License, 90),
         left(r.l_id, 30), r.l_date, NULL
    FROM Firm r WHERE p_spr <> 0 AND p_kind <> 2 AND r.Code = p_code
  LIMIT 1
$$;

GRANT EXECUTE ON FUNCTION AgrDocValues(INTEGER, INTEGER, INTEGER) TO amb_user;
GRANT EXECUTE ON FUNCTION AgrDocCor(INTEGER, INTEGER, INTEGER, VARCHAR) TO amb_user;

-- A contract of a type with one object (a flat) shows that object instead of the object lists.
ALTER TABLE AgrHdr ADD COLUMN IF NOT EXISTS Only1Obj SMALLINT NULL DEFAULT 0;
