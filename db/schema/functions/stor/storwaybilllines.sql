-- The rows of a stock document's waybill: its material lines on the side the linked bill's
-- direction names, the materials' subtotal and the fee rows, each with its taxes: its own, or
-- its share of the document-level taxes. A share or price whose divisor is 0 stays empty.
CREATE OR REPLACE FUNCTION StorWaybillLines(p_key INTEGER)
RETURNS TABLE (Name VARCHAR(255), Account VARCHAR(30), Edizm VARCHAR(10), NomShifr VARCHAR(30), Cost NUMERIC(19,4),
               Quantity NUMERIC(28,3), SumAll NUMERIC(19,4), Operation VARCHAR(1), Argument NUMERIC(28,3),
               SumNds NUMERIC(19,4), KeyList INTEGER, TaxCount INTEGER, PersNlg SMALLINT, n INTEGER, cizm INTEGER)
LANGUAGE plpgsql AS $$
#variable_conflict use_column
DECLARE
  v_nlg INTEGER;
  v_dir INTEGER := 0;
  v_bill INTEGER;
  v_oper VARCHAR(1);
  v_arg NUMERIC(28,3);
  v_sumtax NUMERIC(19,4);
  v_doctaxes INTEGER;
BEGIN
  SELECT COALESCE(d.NlgType, 0) INTO v_nlg FROM stordoc d WHERE d.KeyDoc = p_key;
  SELECT MAX(r.KeyBill) INTO v_bill FROM BillRefs r WHERE r.Tbl_Id = 'stordoc' AND r.Doc_Id = p_key;
  IF COALESCE(v_bill, 0) > 0 THEN
    SELECT CASE WHEN COALESCE(b.FlgDir, 0) = 0 THEN 1 ELSE 0 END INTO v_dir FROM bill b WHERE b.KeyBill = v_bill;
    v_dir := COALESCE(v_dir, 0);
  END IF;
  SELECT MAX(t.Operation), MAX(t.Argument), SUM(t.SumAll), COUNT(*) INTO v_oper, v_arg, v_sumtax, v_doctaxes
    FROM storlst t WHERE t.DocCode = p_key AND COALESCE(t.LsnCode, 0) = 0;

  RETURN QUERY
  WITH rows AS (
    SELECT nm.name::VARCHAR(255) AS name, nm.shifr::VARCHAR(30) AS nomshifr,
           (CASE v_dir WHEN 0 THEN l.AccSrc ELSE l.AccDst END)::VARCHAR(30) AS account,
           CASE v_dir WHEN 0 THEN l.PacSrc ELSE l.PacDst END AS cizm,
           CASE v_dir WHEN 0 THEN l.CPacSrc ELSE l.CntPac END AS quantity,
           CASE WHEN v_nlg = 0 THEN CASE v_dir WHEN 0 THEN l.CostSrc ELSE l.CostDst END
                ELSE round(l.SumProv / NULLIF(CASE v_dir WHEN 0 THEN l.CPacSrc ELSE l.CntPac END, 0), 4) END AS cost,
           CASE WHEN v_nlg = 0 THEN CASE v_dir WHEN 0 THEN l.SumSrc ELSE l.SumDst END ELSE l.SumProv END AS sumall,
           l.KeyLsn AS keylist, 0 AS n, COALESCE(l.PersNlg, 0)::SMALLINT AS persnlg
      FROM storlsn l LEFT JOIN Nomenclature nm ON nm.keyNom = l.NomDst
     WHERE l.DocCode = p_key
    UNION ALL
    SELECT fe.name::VARCHAR(255), NULL, NULL, NULL, NULL, NULL, COALESCE(f.SumAll, 0), f.KeyLsf, 10,
           COALESCE(f.PersNlg, 0)::SMALLINT
      FROM storlsf f LEFT JOIN Fee fe ON fe.keyFee = f.FeeCode
     WHERE f.DocCode = p_key),
  own AS (
    SELECT r.keylist, r.n, COUNT(t.KeyLst)::INTEGER AS cnt, MAX(t.Operation) AS oper, MAX(t.Argument) AS arg,
           SUM(t.SumAll) AS tax
      FROM rows r JOIN storlst t ON t.DocCode = p_key AND t.LsnCode = r.keylist
                                 AND (CASE WHEN r.n = 10 THEN COALESCE(t.ForLsf, 0) = 1 ELSE COALESCE(t.ForLsf, 0) <> 1 END)
     WHERE r.persnlg <> 0
     GROUP BY r.keylist, r.n),
  base AS (SELECT SUM(r.sumall) AS sumdoc FROM rows r WHERE r.persnlg = 0),
  taxed AS (
    SELECT r.*, CASE WHEN r.persnlg <> 0 THEN COALESCE(o.cnt, 0) ELSE v_doctaxes END AS taxcount,
           CASE WHEN r.persnlg <> 0 THEN CASE WHEN o.cnt = 1 THEN o.oper END
                WHEN v_doctaxes = 1 THEN v_oper END AS operation,
           CASE WHEN r.persnlg <> 0 THEN CASE WHEN o.cnt = 1 THEN o.arg END
                WHEN v_doctaxes = 1 THEN v_arg END AS argument,
           CASE WHEN r.persnlg <> 0 THEN o.tax
                WHEN v_sumtax = b.sumdoc THEN r.sumall
                ELSE round(v_sumtax * r.sumall / NULLIF(b.sumdoc, 0), 4) END AS sumnds
      FROM rows r CROSS JOIN base b LEFT JOIN own o ON o.keylist = r.keylist AND o.n = r.n)
  SELECT x.name, x.account, UnitSymbol(ei.StdName, ei.shifr)::VARCHAR(10), x.nomshifr, x.cost, x.quantity, x.sumall, x.operation::VARCHAR(1),
         x.argument, x.sumnds, x.keylist, x.taxcount, x.persnlg, x.n, x.cizm
    FROM taxed x LEFT JOIN reference ei ON ei.code = x.cizm
  UNION ALL
  SELECT 'Итого по материалам'::VARCHAR(255), NULL, NULL, NULL, NULL, NULL, SUM(x.sumall), NULL, NULL, SUM(x.sumnds),
         NULL, NULL, NULL, 1, NULL
    FROM taxed x WHERE x.n = 0 HAVING COUNT(*) > 0;
END $$;
