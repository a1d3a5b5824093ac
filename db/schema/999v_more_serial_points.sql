-- The other points the programs and the server's functions take turns at (the asset registers,
-- the chart of accounts, the stock cards, the applications' numbers, the penalty runs) are the
-- points no clerk holds outside a transaction, as the cash balances and the key counters.

CREATE OR REPLACE FUNCTION public.mf_register_lock(p_reg integer, p_plan character varying)
 RETURNS void
 LANGUAGE sql
AS $function$
  SELECT AmbSerialize('assets', COALESCE(p_reg, 0)::text || '|' || lower(COALESCE(p_plan, '')))
$function$;

CREATE OR REPLACE FUNCTION public.mf_register_lock_shared(p_reg integer, p_plan character varying)
 RETURNS void
 LANGUAGE sql
AS $function$
  SELECT AmbSerializeShared('assets', COALESCE(p_reg, 0)::text || '|' || lower(COALESCE(p_plan, '')))
$function$;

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

CREATE OR REPLACE FUNCTION public.storlsncardadd(p_lsn integer)
 RETURNS void
 LANGUAGE plpgsql
AS $function$
DECLARE
  l storlsn%ROWTYPE;
  d stordoc%ROWTYPE;
  v_def INTEGER;
  v_costkind INTEGER;
  v_card INTEGER;
BEGIN
  SELECT * INTO l FROM storlsn WHERE KeyLsn = p_lsn;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  IF COALESCE(l.CardSrc, 0) <> 0 AND COALESCE(l.CardDef, 0) IN (1, 3) THEN
    PERFORM StorCardMove(l.CardSrc, -1, l.CPacSrc, l.CntSrc, l.SumSrc);
  END IF;
  IF COALESCE(l.CardDef, 0) NOT IN (2, 3) THEN
    RETURN;
  END IF;
  SELECT * INTO d FROM stordoc WHERE KeyDoc = l.DocCode;
  SELECT t.CDefDst INTO v_def FROM stordocdef t WHERE t.keydoc = COALESCE(d.DefCode, l.DefCode);
  SELECT f.Cost INTO v_costkind FROM storcarddef f WHERE f.KeyCard = v_def;
  IF COALESCE(v_def, 0) = 0 THEN
    RAISE EXCEPTION 'Тип документа % не задает картотеку получателя', COALESCE(d.DefCode, l.DefCode)
      USING ERRCODE = 'UA001';
  END IF;
  -- Two writers of equal lines meet here instead of making two equal cards.
  PERFORM AmbSerialize('storcard',
    concat_ws('|', v_def, COALESCE(l.BudCode, 0), COALESCE(l.NomDst, 0), COALESCE(d.RspDst, 0),
              COALESCE(d.SklDst, 0), COALESCE(l.AccDst, ''), COALESCE(l.PacDst, 0)));
  SELECT c.KeyCard INTO v_card
    FROM storcard c
   WHERE c.DefCode = v_def
     AND COALESCE(c.BudCode, 0) = COALESCE(l.BudCode, 0)
     AND COALESCE(c.NomCode, 0) = COALESCE(l.NomDst, 0)
     AND COALESCE(c.RspCode, 0) = COALESCE(d.RspDst, 0)
     AND COALESCE(c.SklCode, 0) = COALESCE(d.SklDst, 0)
     AND COALESCE(c.Account, '') = COALESCE(l.AccDst, '')
     AND COALESCE(c.PacCode, 0) = COALESCE(l.PacDst, 0)
     AND round(COALESCE(c.EdPac, 1), 2) = round(COALESCE(NULLIF(l.EdpDst, 0), 1), 2)
     AND COALESCE(c.Cbc, '') = COALESCE(l.Cbc, '')
     AND COALESCE(c.Plan_Id, '') = COALESCE(d.Plan_Id, '')
     AND (COALESCE(v_costkind, 0) = 2 OR round(COALESCE(c.Cost, 0), 2) = round(COALESCE(l.CostDst, 0), 2))
   ORDER BY c.KeyCard DESC
   LIMIT 1;
  IF v_card IS NULL THEN
    INSERT INTO storcard (DefCode, Place, RspCode, SklCode, Account, NomCode, PacCode, EdPac, Cost,
                          CntPac, Cnt, CurSum, RestCntPac, RestCnt, RestSum, FlgEdit, BudCode, Reg,
                          SbdCode, Cbc, Plan_Id)
    VALUES (v_def, d.Place, COALESCE(d.RspDst, 0), COALESCE(d.SklDst, 0), l.AccDst, COALESCE(l.NomDst, 0),
            COALESCE(l.PacDst, 0), COALESCE(NULLIF(l.EdpDst, 0), 1), COALESCE(l.CostDst, 0),
            0, 0, 0, 0, 0, 0, 0, COALESCE(l.BudCode, 0), COALESCE(d.DstReg, d.Reg, l.Reg),
            COALESCE(d.SbdDst, 0), NULLIF(l.Cbc, ''), d.Plan_Id)
    RETURNING KeyCard INTO v_card;
  END IF;
  UPDATE storlsn SET CardDst = v_card WHERE KeyLsn = p_lsn;
  PERFORM StorCardMove(v_card, 1, l.CntPac, l.Cnt, l.SumDst);
END $function$;

CREATE OR REPLACE FUNCTION public.stordoccardadd(p_doc integer)
 RETURNS void
 LANGUAGE plpgsql
AS $function$
DECLARE
  d stordoc%ROWTYPE;
  v_lsn INTEGER;
  v_bad INTEGER;
BEGIN
  SELECT * INTO d FROM stordoc WHERE KeyDoc = p_doc;
  DROP TABLE IF EXISTS tmp_cardadd_lsn, tmp_cardadd_grp, tmp_cardadd_new, tmp_cardadd_move;
  CREATE TEMP TABLE tmp_cardadd_lsn ON COMMIT DROP AS
    SELECT l.KeyLsn, COALESCE(l.CardDef, 0) AS CardDef, COALESCE(l.CardSrc, 0) AS CardSrc,
           COALESCE(l.CPacSrc, 0) AS CPacSrc, COALESCE(l.CntSrc, 0) AS CntSrc, COALESCE(l.SumSrc, 0) AS SumSrc,
           COALESCE(l.CntPac, 0) AS CntPac, COALESCE(l.Cnt, 0) AS Cnt, COALESCE(l.SumDst, 0) AS SumDst,
           COALESCE(d.DefCode, l.DefCode) AS DocDef, t.CDefDst AS Def, COALESCE(f.Cost, 0) = 2 AS Avg,
           COALESCE(l.BudCode, 0) AS Bud, COALESCE(l.NomDst, 0) AS Nom, COALESCE(d.RspDst, 0) AS Rsp,
           COALESCE(d.SklDst, 0) AS Skl, COALESCE(l.AccDst, '') AS Acc, COALESCE(l.PacDst, 0) AS Pac,
           round(COALESCE(NULLIF(l.EdpDst, 0), 1), 2) AS Edp, COALESCE(l.Cbc, '') AS Cbc, COALESCE(d.Plan_Id, '') AS PlanId,
           CASE WHEN COALESCE(f.Cost, 0) = 2 THEN 0 ELSE round(COALESCE(l.CostDst, 0), 2) END AS Cost,
           NULL::INTEGER AS Grp
      FROM storlsn l
      LEFT JOIN stordocdef t ON t.keydoc = COALESCE(d.DefCode, l.DefCode)
      LEFT JOIN storcarddef f ON f.KeyCard = t.CDefDst
     WHERE l.DocCode = p_doc;
  SELECT DocDef INTO v_bad FROM tmp_cardadd_lsn WHERE CardDef IN (2, 3) AND COALESCE(Def, 0) = 0 ORDER BY KeyLsn LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'Тип документа % не задает картотеку получателя', v_bad USING ERRCODE = 'UA001';
  END IF;
  -- Lines that go on one card form a group.
  UPDATE tmp_cardadd_lsn x SET Grp = g.Grp
    FROM (SELECT KeyLsn, dense_rank() OVER (ORDER BY Def, Bud, Nom, Rsp, Skl, Acc, Pac, Edp, Cbc, PlanId, Cost)::int AS Grp
            FROM tmp_cardadd_lsn WHERE CardDef IN (2, 3)) g
   WHERE g.KeyLsn = x.KeyLsn;
  -- Two writers of equal lines meet here instead of making two equal cards; in one order.
  PERFORM AmbSerialize('storcard', k)
     FROM (SELECT DISTINCT concat_ws('|', Def, Bud, Nom, Rsp, Skl, Acc, Pac) AS k FROM tmp_cardadd_lsn WHERE Grp IS NOT NULL ORDER BY 1) s;
  CREATE TEMP TABLE tmp_cardadd_grp ON COMMIT DROP AS
    SELECT g.*, c.KeyCard AS Card
      FROM (SELECT DISTINCT ON (Grp) Grp, KeyLsn AS First, Def, Avg, Bud, Nom, Rsp, Skl, Acc, Pac, Edp, Cbc, PlanId, Cost
              FROM tmp_cardadd_lsn WHERE Grp IS NOT NULL ORDER BY Grp, KeyLsn) g
      LEFT JOIN LATERAL (
        SELECT c.KeyCard FROM storcard c
         WHERE c.DefCode = g.Def AND COALESCE(c.BudCode, 0) = g.Bud AND COALESCE(c.NomCode, 0) = g.Nom
           AND COALESCE(c.RspCode, 0) = g.Rsp AND COALESCE(c.SklCode, 0) = g.Skl AND COALESCE(c.Account, '') = g.Acc
           AND COALESCE(c.PacCode, 0) = g.Pac AND round(COALESCE(c.EdPac, 1), 2) = g.Edp AND COALESCE(c.Cbc, '') = g.Cbc
           AND COALESCE(c.Plan_Id, '') = g.PlanId AND (g.Avg OR round(COALESCE(c.Cost, 0), 2) = g.Cost)
         ORDER BY c.KeyCard DESC LIMIT 1) c ON true;
  -- Each card's moves: off the source card, onto the destination card.
  CREATE TEMP TABLE tmp_cardadd_move ON COMMIT DROP AS
    SELECT m.Card, m.Grp, count(*) AS Moves, sum(m.CntPac) AS CntPac, sum(m.Cnt) AS Cnt, sum(m.Sum) AS Sum
      FROM (SELECT CardSrc AS Card, NULL::INTEGER AS Grp, -CPacSrc AS CntPac, -CntSrc AS Cnt, -SumSrc AS Sum
              FROM tmp_cardadd_lsn WHERE CardSrc <> 0 AND CardDef IN (1, 3)
            UNION ALL
            SELECT g.Card, CASE WHEN g.Card IS NULL THEN x.Grp END, x.CntPac, x.Cnt, x.SumDst
              FROM tmp_cardadd_lsn x JOIN tmp_cardadd_grp g ON g.Grp = x.Grp) m
     GROUP BY m.Card, m.Grp;
  IF EXISTS (SELECT 1 FROM tmp_cardadd_move m
               LEFT JOIN storcard c ON c.KeyCard = m.Card
               LEFT JOIN storcarddef f ON f.KeyCard = c.DefCode
               LEFT JOIN tmp_cardadd_grp g ON g.Grp = m.Grp
              WHERE m.Moves > 1 AND (f.Cost = 2 OR (m.Card IS NULL AND g.Avg))
                AND COALESCE(c.CntPac, 0) + m.CntPac = 0) THEN
    FOR v_lsn IN SELECT KeyLsn FROM storlsn WHERE DocCode = p_doc ORDER BY KeyLsn LOOP
      PERFORM StorLsnCardAdd(v_lsn);
    END LOOP;
    RETURN;
  END IF;
  CREATE TEMP TABLE tmp_cardadd_new ON COMMIT DROP AS
    SELECT Grp, nextval(pg_get_serial_sequence('storcard', 'keycard'))::int AS Card
      FROM tmp_cardadd_grp WHERE Card IS NULL ORDER BY First;
  INSERT INTO storcard (KeyCard, DefCode, Place, RspCode, SklCode, Account, NomCode, PacCode, EdPac, Cost,
                        CntPac, Cnt, CurSum, RestCntPac, RestCnt, RestSum, FlgEdit, BudCode, Reg,
                        SbdCode, Cbc, Plan_Id)
  SELECT n.Card, g.Def, d.Place, COALESCE(d.RspDst, 0), COALESCE(d.SklDst, 0), l.AccDst, COALESCE(l.NomDst, 0),
         COALESCE(l.PacDst, 0), COALESCE(NULLIF(l.EdpDst, 0), 1), COALESCE(l.CostDst, 0),
         0, 0, 0, 0, 0, 0, 0, COALESCE(l.BudCode, 0), COALESCE(d.DstReg, d.Reg, l.Reg),
         COALESCE(d.SbdDst, 0), NULLIF(l.Cbc, ''), d.Plan_Id
    FROM tmp_cardadd_new n JOIN tmp_cardadd_grp g ON g.Grp = n.Grp JOIN storlsn l ON l.KeyLsn = g.First
   ORDER BY n.Card;
  UPDATE tmp_cardadd_grp g SET Card = n.Card FROM tmp_cardadd_new n WHERE n.Grp = g.Grp;
  UPDATE tmp_cardadd_move m SET Card = n.Card FROM tmp_cardadd_new n WHERE m.Card IS NULL AND n.Grp = m.Grp;
  UPDATE storlsn l SET CardDst = g.Card
    FROM tmp_cardadd_lsn x JOIN tmp_cardadd_grp g ON g.Grp = x.Grp
   WHERE l.DocCode = p_doc AND l.KeyLsn = x.KeyLsn AND l.CardDst IS DISTINCT FROM g.Card;
  UPDATE storcard c
     SET CntPac = COALESCE(c.CntPac, 0) + m.CntPac,
         Cnt = COALESCE(c.Cnt, 0) + m.Cnt,
         CurSum = COALESCE(c.CurSum, 0) + m.Sum
    FROM (SELECT Card, sum(CntPac) AS CntPac, sum(Cnt) AS Cnt, sum(Sum) AS Sum FROM tmp_cardadd_move GROUP BY Card) m
   WHERE c.KeyCard = m.Card;
  UPDATE storcard c
     SET Cost = round(c.CurSum / c.CntPac, 2)
    FROM storcarddef f
   WHERE c.KeyCard IN (SELECT Card FROM tmp_cardadd_move) AND f.KeyCard = c.DefCode AND f.Cost = 2
     AND COALESCE(c.CntPac, 0) <> 0;
END $function$;

CREATE OR REPLACE FUNCTION public.agrappnewregnum(p_kind integer, p_date timestamp without time zone)
 RETURNS TABLE(regnum character varying)
 LANGUAGE plpgsql
AS $function$
DECLARE
  n INTEGER;
BEGIN
  PERFORM AmbSerialize('AgrAppNewRegNum', COALESCE(p_kind, 0)::text);
  SELECT COALESCE(MAX(trim(a.RegNum)::INTEGER), 0) INTO n
    FROM AgrAPP a
   WHERE a.Kind = p_kind AND a.RegNum ~ '^\s*[0-9]{1,9}\s*$';
  INSERT INTO AgrAppRegNums AS c (Kind, LastNum) VALUES (p_kind, n + 1)
    ON CONFLICT (Kind) DO UPDATE SET LastNum = GREATEST(c.LastNum, n) + 1
    RETURNING c.LastNum INTO n;
  RETURN QUERY SELECT n::TEXT::VARCHAR(20);
END $function$;

CREATE OR REPLACE FUNCTION public.setlpenaltyaccrual(p_minmonth integer, p_minyear integer, p_maxmonth integer, p_maxyear integer, p_datebegin timestamp without time zone, p_dateend timestamp without time zone, p_datereg timestamp without time zone, p_place character varying, p_packet character varying, p_codepay integer, p_budcode integer)
 RETURNS integer
 LANGUAGE plpgsql
 SET work_mem TO '64MB'
AS $function$
DECLARE
  v_made INTEGER := 0;
BEGIN
  -- A statement of its own: the check below then sees what a winner committed before us.
  PERFORM AmbSerialize('SetlPenaltyAccrual', upper(p_place) || '/' || upper(p_packet));
  IF EXISTS (SELECT 1 FROM bill b
              WHERE upper(b.place) = upper(p_place) AND upper(b.packet) = upper(p_packet)
                AND (p_codepay = 0 OR b.codepay = p_codepay)) THEN
    RAISE EXCEPTION 'Такой пакет расчета уже есть!' USING ERRCODE = 'UA001';
  END IF;

  -- Left over only by an earlier failed call of this transaction.
  DROP TABLE IF EXISTS tmp_bill;
  DROP TABLE IF EXISTS tmp_fine;
  -- The bills taken, less the four kinds dropped: paid sum at odds with the allocations, paid in
  -- full by the start, covered by the start, covered by their own start. Each keeps its debt at
  -- the (moved) start of the penalty, and its rate once as an exact decimal.
  CREATE TEMP TABLE tmp_bill ON COMMIT DROP AS
  SELECT b.keybill, b.codepay, b.keycnt, b.numdem, b.keygroup, b.numreg, b.datedem, b.codesrc, b.coderec, b.sprsrc, b.sprrec,
         b.fine, b.fine::NUMERIC AS finerate, GREATEST(b.datefine, p_datebegin)::TIMESTAMP(0) AS datefine,
         b.sumfact - COALESCE(p.atstart, 0) AS sumfact
    FROM (SELECT b.*, COALESCE(b.sumprc, 0) - COALESCE(b.sumstr, 0) AS sumfact FROM bill b
           WHERE b.sprpay = 1
             AND COALESCE(b.flgfine, 1) = 1
             AND upper(COALESCE(b.place, '')) <> 'FINE'
             AND (b.pyear * 12 + b.pmonth) <= p_maxyear * 12 + p_maxmonth
             AND b.datefine IS NOT NULL AND b.fine > 0 AND b.datefine <= p_dateend
             AND (p_budcode = 0 OR b.budcode = p_budcode)
             AND (p_codepay = 0 OR b.codepay = p_codepay)
             AND (p_minmonth = 0 AND p_minyear = 0 OR (b.pyear * 12 + b.pmonth) >= p_minyear * 12 + p_minmonth)) b
    LEFT JOIN LATERAL (SELECT SUM(l.sumpay) AS total, MAX(l.datepay) AS last,
                              SUM(l.sumpay) FILTER (WHERE l.datepay <= p_datebegin) AS beforebegin,
                              SUM(l.sumpay) FILTER (WHERE l.datepay <= b.datefine) AS beforefine,
                              SUM(l.sumpay) FILTER (WHERE l.datepay <= GREATEST(b.datefine, p_datebegin)) AS atstart
                         FROM listpay l WHERE l.keybill = b.keybill) p ON TRUE
   WHERE NOT COALESCE(b.sumpay <> p.total, FALSE)
     AND NOT COALESCE(b.flgfull = 1 AND p.last <= p_datebegin, FALSE)
     AND NOT COALESCE(b.sumfact <= p.beforebegin, FALSE)
     AND NOT COALESCE(b.sumfact <= p.beforefine, FALSE);

  -- One group per payer, contract key and number, empty ones included; the group's highest bill
  -- gives the contract's registration and sides.
  CREATE TEMP TABLE tmp_fine ON COMMIT DROP AS
  SELECT s.keybill, s.codepay, s.keycnt, s.numdem, s.keygroup, s.numreg, s.datedem, s.codesrc, s.coderec, s.sprsrc, s.sprrec,
         NULL::INTEGER AS keyfine
    FROM (SELECT MAX(keybill) AS keybill FROM tmp_bill GROUP BY codepay, keycnt, numdem) g
    JOIN tmp_bill s ON s.keybill = g.keybill;

  -- Each penalty bill's key is the one its own insert returned; a group is told by its payer,
  -- contract key and number, empty values included.
  WITH made AS (
    INSERT INTO bill (place, packet, pmonth, pyear, datereg, datebegin, dateend, budcode,
                      sumpre, sumprc, sumstr, sumpay, flgdir, flgcmp, flgpost, flgaccept, flgfull, flgval, flgfine,
                      codetype, codesbd, rate, datefact, codepay, codedst, sprpay, sprdst, keycnt, numdem,
                      keygroup, numreg, datedem, codesrc, coderec, sprsrc, sprrec)
    SELECT p_place, p_packet, p_maxmonth, p_maxyear, p_datereg, p_datebegin, p_dateend, NULLIF(p_budcode, 0),
           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 0, 0, LOCALTIMESTAMP(0), f.codepay, f.codepay, 1, 1, f.keycnt, f.numdem,
           f.keygroup, f.numreg, f.datedem, f.codesrc, f.coderec, f.sprsrc, f.sprrec
      FROM tmp_fine f ORDER BY f.keybill
    RETURNING keybill, codepay, keycnt, numdem)
  UPDATE tmp_fine f SET keyfine = m.keybill
    FROM made m
   WHERE (f.codepay IS NULL, COALESCE(f.codepay, 0), f.keycnt IS NULL, COALESCE(f.keycnt, 0), f.numdem IS NULL, COALESCE(f.numdem, ''))
       = (m.codepay IS NULL, COALESCE(m.codepay, 0), m.keycnt IS NULL, COALESCE(m.keycnt, 0), m.numdem IS NULL, COALESCE(m.numdem, ''));
  GET DIAGNOSTICS v_made = ROW_COUNT;

  -- The stretches of delay. A payment day opens the next stretch, which is charged on the debt
  -- less that day's payments; the last one runs to the end, both days counted. A bill stops once
  -- its debt is paid off. Bills with an empty contract key or number match no group.
  WITH t AS (SELECT t.*, f.keyfine FROM tmp_bill t
               JOIN tmp_fine f ON f.codepay = t.codepay AND f.keycnt = t.keycnt AND f.numdem = t.numdem
              WHERE t.sumfact > 0),
  days AS (SELECT l.keybill, l.datepay AS d, SUM(l.sumpay) AS s
             FROM listpay l JOIN t ON t.keybill = l.keybill
            WHERE l.datepay >= t.datefine + INTERVAL '1 day' AND l.datepay <= p_dateend
            GROUP BY l.keybill, l.datepay),
  steps AS (SELECT t.keyfine, t.keybill, t.fine, t.finerate, t.datefine, t.sumfact, d.d, d.s FROM t JOIN days d ON d.keybill = t.keybill
            UNION ALL
            SELECT t.keyfine, t.keybill, t.fine, t.finerate, t.datefine, t.sumfact, NULL, NULL FROM t),
  stretches AS (
    SELECT keyfine, keybill, fine, finerate,
           COALESCE(lag(d) OVER w, datefine) AS fromday,
           CASE WHEN d IS NULL THEN p_dateend::DATE - COALESCE(lag(d) OVER w, datefine)::DATE + 1
                ELSE d::DATE - COALESCE(lag(d) OVER w, datefine)::DATE END AS numday,
           sumfact - COALESCE(SUM(s) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0) AS base
      FROM steps
    WINDOW w AS (PARTITION BY keybill ORDER BY d NULLS LAST)),
  charged AS (SELECT s.*, MIN(base) OVER (PARTITION BY keybill ORDER BY fromday, numday ROWS UNBOUNDED PRECEDING) AS lowest
                FROM stretches s),
  lines AS (
    INSERT INTO listfine (keyfine, keybill, pmonth, pyear, datereg, datebegin, dateend, fine, datefine, numday, sumbase, sumcalc)
    SELECT keyfine, keybill, p_maxmonth, p_maxyear, p_datereg, p_datebegin, p_dateend, fine, fromday, numday, base,
           round(base * numday * finerate / 100, 2)
      FROM charged WHERE lowest > 0
    RETURNING keyfine, sumcalc)
  -- Each penalty bill's sum is that of its lines; one without lines keeps an empty sum.
  UPDATE bill b SET sumprc = s.total
    FROM tmp_fine f
    LEFT JOIN (SELECT keyfine, SUM(sumcalc) AS total FROM lines GROUP BY keyfine) s ON s.keyfine = f.keyfine
   WHERE b.keybill = f.keyfine;

  DROP TABLE tmp_bill;
  DROP TABLE tmp_fine;
  RETURN v_made;
END;
$function$;

SELECT AmbServerRights();
