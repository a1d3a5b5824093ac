-- The object lines of a full invoice or account: one row per nomenclature line of the bill,
-- with its guarded object, street and contract, and the kind of its bill line with the unit
-- linked to that kind (NULL where no link exists) in place of the line's own.
CREATE OR REPLACE FUNCTION SetlFullDocLines(p_key INTEGER)
RETURNS TABLE (KeyBill INTEGER, Shifr VARCHAR(10), MnsName VARCHAR(80), Name VARCHAR(80), EdIzmShifr VARCHAR(8),
               EdIzm VARCHAR(20), Quantity REAL, Excise REAL, BlcCode INTEGER, Argument REAL, Operation VARCHAR(1),
               Cost NUMERIC(19,4), SumBase NUMERIC(19,4), Okdp VARCHAR(10), ObjCode INTEGER, AgrCode INTEGER,
               HstCode INTEGER, CodeType INTEGER, TaxRate DOUBLE PRECISION, TaxRateAgh DOUBLE PRECISION,
               Street VARCHAR(70), BldNum VARCHAR(15), AprNum VARCHAR(15), AgrNum VARCHAR(30), SgnDate TIMESTAMP(0),
               BegDate TIMESTAMP(0), SumBlc NUMERIC(19,4), SumNdsBlc NUMERIC(19,4), SumTax NUMERIC(19,4),
               SumAll NUMERIC(19,4))
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
  RETURN QUERY
  SELECT NULL::INTEGER, NULL::VARCHAR(10), k.mnsname, o.name,
         (CASE WHEN k.matched THEN k.eishifr ELSE left(ei.shifr, 8) END)::VARCHAR(8),
         (CASE WHEN k.matched THEN k.einame ELSE left(UnitSymbol(ei.StdName, ei.name), 20) END)::VARCHAR(20),
         lsn.quantity, NULL::REAL, lsn.keyblc, NULL::REAL, NULL::VARCHAR(1), COALESCE(lsn.cost, 0), COALESCE(lsn.sumall, 0),
         left(nom.okdp, 10)::VARCHAR(10), COALESCE(lsn.objcode, 0), COALESCE(b.keycnt, 0), COALESCE(o.hstcode, 0), 0,
         NULL::DOUBLE PRECISION, NULL::DOUBLE PRECISION, o.street, o.bldnum, o.aprnum, o.agrnum,
         o.sgndate, o.begdate, NULL::NUMERIC(19,4), NULL::NUMERIC(19,4), NULL::NUMERIC(19,4), lsn.sumall
  FROM listnom lsn
  LEFT JOIN bill b ON b.keybill = lsn.keybill
  LEFT JOIN reference ei ON ei.code = lsn.edizm
  LEFT JOIN nomenclature nom ON nom.keynom = lsn.codenom
  LEFT JOIN LATERAL (
    SELECT hdr.hstcode, left(COALESCE(src.name, src.objname), 80)::VARCHAR(80) AS name,
           left(str.name, 70)::VARCHAR(70) AS street, src.bldnum, src.aprnum, hdr.agrnum, hdr.begdate, hdr.sgndate
    FROM agrobj src
    LEFT JOIN agrhdr hdr ON hdr.agrkey = b.keycnt
    LEFT JOIN reference str ON str.code = src.strcode
    WHERE src.objkey = lsn.objcode AND src.agrcode = b.keycnt
    LIMIT 1) o ON true
  LEFT JOIN LATERAL (
    SELECT left(mns.name, 80)::VARCHAR(80) AS mnsname, left(UnitSymbol(u.StdName, u.name), 20)::VARCHAR(20) AS einame,
           left(u.shifr, 8)::VARCHAR(8) AS eishifr, true AS matched
    FROM listblc blc
    JOIN agrobjlst lst ON lst.objcode = lsn.objcode
    LEFT JOIN reference mns ON mns.code = blc.codetype
    LEFT JOIN tbltotbl tbl ON tbl.srcid = mns.code AND lower(tbl.srctbl) = 'mnsref'
    LEFT JOIN reference u ON u.code = tbl.dstid AND lower(tbl.dsttbl) = 'edizm'
    WHERE blc.keyblc = lsn.keyblc AND lst.agrcode = b.keycnt AND lst.hstcode = COALESCE(o.hstcode, 0)
    LIMIT 1) k ON true
  WHERE lsn.keybill = p_key
  ORDER BY o.name NULLS FIRST, k.mnsname NULLS FIRST, o.agrnum NULLS FIRST, o.begdate NULLS FIRST;
END $$;
GRANT EXECUTE ON FUNCTION SetlFullDocLines(INTEGER) TO amb_user;
