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
