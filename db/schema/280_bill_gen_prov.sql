-- Rebuilding the entries of an invoice from the posting rules on the server.

-- The date where an invoice's entries go inside its reporting month.
CREATE OR REPLACE FUNCTION BillFitDate(p_month INTEGER, p_year INTEGER, p_date TIMESTAMP) RETURNS TIMESTAMP
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
           WHEN p_date IS NOT NULL AND extract(month FROM p_date) = p_month AND extract(year FROM p_date) = p_year THEN p_date
           WHEN COALESCE(p_month, 0) <= 0 OR p_month >= 13 OR COALESCE(p_year, 0) <= 1900 THEN p_date
           ELSE (make_date(p_year, p_month, 1) + INTERVAL '1 month' - INTERVAL '1 day')::TIMESTAMP
         END;
$$;

-- The group row standing for the parent of a row of a tree reference (Tax or Fee); 0 when none.
CREATE OR REPLACE FUNCTION BillRefParentGroup(p_table TEXT, p_code INTEGER) RETURNS INTEGER
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_key TEXT;
  v_path TEXT;
  v_parent TEXT;
  v_last TEXT;
  v_result INTEGER;
  v_rows INTEGER;
BEGIN
  -- Only the two references of invoice lines; their key columns are known.
  IF lower(p_table) = 'tax' THEN v_key := 'keytax';
  ELSIF lower(p_table) = 'fee' THEN v_key := 'keyfee';
  ELSE RETURN 0;
  END IF;
  IF to_regclass(lower(p_table)) IS NULL THEN RETURN 0; END IF;
  EXECUTE format('SELECT path FROM %I WHERE %I = $1', lower(p_table), v_key) INTO v_path USING p_code;
  GET DIAGNOSTICS v_rows = ROW_COUNT;
  IF v_rows = 0 THEN RETURN 0; END IF;
  v_path := COALESCE(v_path, '');
  IF right(v_path, 1) = '\' THEN v_path := left(v_path, -1); END IF;
  v_parent := COALESCE(substring(v_path FROM '^(.*\\)'), '');
  v_last := substring(v_path FROM length(v_parent) + 1);
  EXECUTE format('SELECT max(%I) FROM %I WHERE path = $1 AND shifr = $2 AND flggrp = ''*''', v_key, lower(p_table))
    INTO v_result USING v_parent, v_last;
  RETURN COALESCE(v_result, 0);
END $$;

-- The template of a rule, the code walking up the groups when p_table is given; NULL when no
-- rule is found, 0 for a rule without a template.
CREATE OR REPLACE FUNCTION BillRuleTemplate(p_kind TEXT, p_code INTEGER, p_flgdir INTEGER, p_dtable TEXT, p_dref INTEGER,
                                            p_table TEXT) RETURNS INTEGER
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_code INTEGER := COALESCE(p_code, 0);
  v_template INTEGER;
BEGIN
  WHILE v_code <> 0 LOOP
    SELECT COALESCE(o.code, 0) INTO v_template FROM buhoperref o
     WHERE o.table_id = lower(p_kind) AND o.ref_id = v_code AND o.account = '' AND o.flgdir = p_flgdir
       AND o.dtable_id = lower(p_dtable) AND o.dref_id = p_dref
     ORDER BY o.code LIMIT 1;
    IF FOUND THEN RETURN v_template; END IF;
    IF p_table IS NULL THEN RETURN NULL; END IF;
    v_code := BillRefParentGroup(p_table, v_code);
  END LOOP;
  RETURN NULL;
END $$;

-- Entries of one template for one piece of the invoice; lines whose account would have to be
-- asked (document accounts or none) are left out.
CREATE OR REPLACE FUNCTION BillPostTemplate(p_template INTEGER, p_sum NUMERIC, p_table TEXT, p_doc INTEGER, p_htable TEXT, p_hdoc INTEGER,
                                            p_numdoc TEXT, p_datedoc TIMESTAMP, p_datereg TIMESTAMP, p_budcode INTEGER, p_reg INTEGER,
                                            p_plan TEXT, p_place TEXT, p_login TEXT) RETURNS void
LANGUAGE sql AS $$
  INSERT INTO BUHPROV (Plan_Id, Place, Shuser, DateReg, DateDoc, NumDoc, Deb, Cre, DebCBC, DebCOSGU, CreCBC, CreCOSGU, SumPrv, Comm,
                       Sign, Value, ZhoCode, BudCode, Reg, DebReg, CreReg, Table_Id, Doc_Id, HTable_Id, HDoc_Id, ChgDate)
  SELECT p_plan, left(p_place, 8), left(p_login, 8), p_datereg, p_datedoc, left(p_numdoc, 10), btrim(d.Deb), btrim(d.Cre), COALESCE(d.DebCBC, ''),
         COALESCE(d.DebCOSGU, ''), COALESCE(d.CreCBC, ''), COALESCE(d.CreCOSGU, ''), buhTemplateLineSum(d.Sign, d.Value, p_sum), d.Comm, d.Sign, d.Value, COALESCE(d.ZhoCode, 0), COALESCE(p_budcode, 0),
         p_reg, p_reg, p_reg, p_table, p_doc, p_htable, p_hdoc, LOCALTIMESTAMP(0)
    FROM buhdoper d
   WHERE d.hcode = p_template
     AND COALESCE(btrim(d.Deb), '') NOT IN ('', 'ДБ', 'КР') AND COALESCE(btrim(d.Cre), '') NOT IN ('', 'ДБ', 'КР')
   ORDER BY d.code;
$$;

CREATE OR REPLACE FUNCTION BillGenProv(p_bill INTEGER, p_blc_kind TEXT, p_tax_kind TEXT, p_fee_kind TEXT, p_plan TEXT, p_place TEXT,
                                       p_login TEXT, p_by_doc_type INTEGER) RETURNS void
LANGUAGE plpgsql AS $$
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
  PERFORM pg_advisory_xact_lock_shared(hashtext('buhplan'), hashtext(lower(p_plan)));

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
END $$;
