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
GRANT EXECUTE ON FUNCTION AgrDocValues(INTEGER, INTEGER, INTEGER) TO amb_user;
