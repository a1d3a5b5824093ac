CREATE OR REPLACE FUNCTION public.billgenprov(p_bill integer, p_blc_kind text, p_tax_kind text, p_fee_kind text, p_plan text, p_place text, p_login text, p_by_doc_type integer)
 RETURNS void
 LANGUAGE plpgsql
AS $function$
DECLARE
  b bill%ROWTYPE;
  r RECORD;
  v_date TIMESTAMP;
  v_open TIMESTAMP;
  v_fin TIMESTAMP;
  v_template INTEGER;
  v_reg INTEGER;
BEGIN
  SELECT * INTO b FROM bill WHERE keybill = p_bill FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Счет % не найден', p_bill USING ERRCODE = 'UA001';
  END IF;
  -- Closings take the chart exclusively.
  PERFORM AmbSerializeShared('buhplan', lower(p_plan));

  v_date := BillFitDate(b.PMonth, b.PYear, b.DateReg);
  v_open := COALESCE((SELECT max(DateClose) FROM buhost WHERE Plan_Id = p_plan),
                     make_date(extract(year FROM current_date)::INTEGER, 1, 1)::TIMESTAMP);
  IF EXISTS (SELECT 1 FROM information_schema.columns
              WHERE table_schema = current_schema() AND table_name = 'buhsrcfin' AND column_name = 'dateclose') THEN
    EXECUTE 'SELECT max(DateClose) + INTERVAL ''1 day'' FROM BuhSrcFin WHERE $1 = 0 OR Id = $1' INTO v_fin USING COALESCE(b.BudCode, 0);
    IF v_fin > v_open THEN v_open := v_fin; END IF;
  END IF;

  CREATE TEMP TABLE IF NOT EXISTS tmp_BillGenPieces (Table_Id VARCHAR(30), Doc_Id INTEGER) ON COMMIT DROP;
  DELETE FROM tmp_BillGenPieces;
  INSERT INTO tmp_BillGenPieces
  SELECT 'bill', p_bill
  UNION ALL SELECT 'listblc', keyBlc FROM listblc WHERE KeyBill = p_bill
  UNION ALL SELECT 'listfee', keylsf FROM listfee WHERE keybill = p_bill
  UNION ALL SELECT 'listtax', keylst FROM listtax WHERE keybill = p_bill;

  IF v_date IS NULL OR v_date < v_open
     OR EXISTS (SELECT 1 FROM BUHPROV e JOIN tmp_BillGenPieces t ON e.Table_Id = t.Table_Id AND e.Doc_Id = t.Doc_Id
                 WHERE e.DateReg < v_open) THEN
    RAISE EXCEPTION 'Дата регистрации меньше даты последнего закрытого периода проводок' USING ERRCODE = 'UA001';
  END IF;

  DELETE FROM BUHPROV e USING tmp_BillGenPieces t WHERE e.Table_Id = t.Table_Id AND e.Doc_Id = t.Doc_Id;
  DROP TABLE tmp_BillGenPieces;

  v_reg := COALESCE(b.Reg, 0);
  FOR r IN SELECT keyBlc, CodeType, SumAll FROM listblc WHERE KeyBill = p_bill ORDER BY keyBlc LOOP
    v_template := BillRuleTemplate(p_blc_kind,
                                   CASE WHEN p_by_doc_type = 1 THEN COALESCE(b.CodeType, 0) ELSE COALESCE(r.CodeType, 0) END,
                                   COALESCE(b.FlgDir, 0), '', 0, NULL);
    IF COALESCE(v_template, 0) <> 0 THEN
      PERFORM BillPostTemplate(v_template, COALESCE(r.SumAll, 0), 'listblc', r.keyBlc, 'listblc', r.keyBlc, b.NumReg, b.DateReg, v_date,
                               b.BudCode, v_reg, p_plan, p_place, p_login);
    END IF;
  END LOOP;

  FOR r IN SELECT 'listfee' AS tbl, f.keylsf AS keyl, f.codefee AS code, f.sumall, COALESCE(l.CodeType, b.CodeType, 0) AS btype, 'fee' AS ref
             FROM listfee f LEFT JOIN listblc l ON l.keyBlc = f.keyblc WHERE f.keybill = p_bill
           UNION ALL
           SELECT 'listtax', t.keylst, t.codetax, t.sumall, COALESCE(l.CodeType, b.CodeType, 0), 'tax'
             FROM listtax t LEFT JOIN listblc l ON l.keyBlc = t.keyblc WHERE t.keybill = p_bill
           ORDER BY 1, 2 LOOP
    v_template := BillRuleTemplate(CASE WHEN r.tbl = 'listfee' THEN p_fee_kind ELSE p_tax_kind END, r.code, COALESCE(b.FlgDir, 0),
                                   p_blc_kind, r.btype, r.ref);
    IF COALESCE(v_template, 0) <> 0 THEN
      PERFORM BillPostTemplate(v_template, COALESCE(r.sumall, 0), r.tbl, r.keyl, 'bill', p_bill, b.NumReg, b.DateReg, v_date,
                               b.BudCode, v_reg, p_plan, p_place, p_login);
    END IF;
  END LOOP;
END $function$;
