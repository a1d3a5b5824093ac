-- The invoice sums worked out from the lines, and the object lines of a full invoice or
-- account. Kept in a script of their own so that a database made before they changed gets
-- them replaced too.

-- The stored sums of an invoice from its lines: per block the nomenclature, fees, taxes,
-- reversed sums, the base (nomenclature and fees) and the total; the invoice's total, reversed
-- sum and fees from its blocks, its paid sum from its allocations. SumPre and SumRec keep their
-- values.
CREATE OR REPLACE FUNCTION Ambcalcbill(p_keybill INTEGER) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM 1 FROM bill WHERE keybill = p_keybill FOR UPDATE;
  UPDATE listblc b SET
    SumNom = x.nom, SumFee = x.fee, SumTax = x.tax, SumBase = x.nom + x.fee, SumAll = x.nom + x.fee + x.tax,
    SumStr = x.str,
    SumNomVal = x.nomv, SumFeeVal = x.feev, SumTaxVal = x.taxv, SumBaseVal = x.nomv + x.feev,
    SumAllVal = x.nomv + x.feev + x.taxv, SumStrVal = x.strv
  FROM (
    SELECT k.keyBlc,
           COALESCE(n.s, 0) nom, COALESCE(f.s, 0) fee, COALESCE(t.s, 0) tax,
           COALESCE(n.r, 0) + COALESCE(l.r, 0) + COALESCE(f.r, 0) + COALESCE(t.r, 0) str,
           COALESCE(n.sv, 0) nomv, COALESCE(f.sv, 0) feev, COALESCE(t.sv, 0) taxv,
           COALESCE(n.rv, 0) + COALESCE(l.rv, 0) + COALESCE(f.rv, 0) + COALESCE(t.rv, 0) strv
      FROM listblc k
      LEFT JOIN (SELECT keyBlc, SUM(SumAll) s, SUM(SumStr) r, SUM(SumAllVal) sv, SUM(SumStrVal) rv
                   FROM listnom WHERE KeyBill = p_keybill GROUP BY keyBlc) n ON n.keyBlc = k.keyBlc
      -- A reversed nomenclature line keeps its own reversed sum at 0: the storno link holds it.
      LEFT JOIN (SELECT m.keyBlc, SUM(s.sumstr) r, SUM(s.sumstrval) rv
                   FROM ListStr s JOIN listnom m ON m.keylsn = s.lsnsrc
                  WHERE s.billsrc = p_keybill AND m.KeyBill = p_keybill GROUP BY m.keyBlc) l ON l.keyBlc = k.keyBlc
      LEFT JOIN (SELECT keyblc, SUM(sumall) s, SUM(sumstr) r, SUM(sumallval) sv, SUM(sumstrval) rv
                   FROM listfee WHERE keybill = p_keybill GROUP BY keyblc) f ON f.keyblc = k.keyBlc
      LEFT JOIN (SELECT keyblc, SUM(sumall) s, SUM(sumstr) r, SUM(sumallval) sv, SUM(sumstrval) rv
                   FROM listtax WHERE keybill = p_keybill GROUP BY keyblc) t ON t.keyblc = k.keyBlc
     WHERE k.KeyBill = p_keybill) x
  WHERE b.keyBlc = x.keyBlc;
  UPDATE bill b SET
    SumPrc = COALESCE((SELECT SUM(SumAll) FROM listblc WHERE KeyBill = p_keybill), 0),
    SumStr = COALESCE((SELECT SUM(SumStr) FROM listblc WHERE KeyBill = p_keybill), 0),
    SumFee = COALESCE((SELECT SUM(SumFee) FROM listblc WHERE KeyBill = p_keybill), 0),
    SumPrcVal = COALESCE((SELECT SUM(SumAllVal) FROM listblc WHERE KeyBill = p_keybill), 0),
    SumStrVal = COALESCE((SELECT SUM(SumStrVal) FROM listblc WHERE KeyBill = p_keybill), 0),
    SumFeeVal = COALESCE((SELECT SUM(SumFeeVal) FROM listblc WHERE KeyBill = p_keybill), 0),
    SumPay = COALESCE((SELECT SUM(SumPay) FROM listpay WHERE KeyBill = p_keybill), 0)
  WHERE b.keybill = p_keybill;
END $$;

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
         (CASE WHEN k.matched THEN k.einame ELSE left(ei.name, 20) END)::VARCHAR(20),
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
    SELECT left(mns.name, 80)::VARCHAR(80) AS mnsname, left(u.name, 20)::VARCHAR(20) AS einame,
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
