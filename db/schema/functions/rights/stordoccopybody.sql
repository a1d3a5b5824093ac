-- Copies the lines, fees and taxes of document p_src into the already written header p_new and
-- books each new line on its cards. Storno negates quantities and sums (never prices) and
-- links the two documents; acceptance (p_defcode > 0) swaps cards and accounts and takes the
-- own centre and the header's template. The keys of the new rows are drawn from the tables'
-- identities first, so old and new keys pair up whatever other writers insert meanwhile; the
-- pairs stay in tmp_storcopy_* until the caller's transaction ends (the entries copy reads
-- them). Runs inside the caller's transaction: any failure leaves nothing of the copy.
CREATE OR REPLACE FUNCTION StorDocCopyBody(p_src INTEGER, p_new INTEGER, p_storno BOOLEAN, p_defcode INTEGER,
                                           p_carddef INTEGER, p_replace_acc BOOLEAN, p_own_reg INTEGER)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  v_sign NUMERIC := CASE WHEN p_storno THEN -1 ELSE 1 END;
  v_accept BOOLEAN := COALESCE(p_defcode, 0) > 0;
  h stordoc%ROWTYPE;
  -- Looked up once: per row the lookup costs several times the key itself.
  v_lsn_seq REGCLASS := pg_get_serial_sequence('storlsn', 'keylsn')::regclass;
  v_lsf_seq REGCLASS := pg_get_serial_sequence('storlsf', 'keylsf')::regclass;
  v_lst_seq REGCLASS := pg_get_serial_sequence('storlst', 'keylst')::regclass;
BEGIN
  SELECT * INTO h FROM stordoc WHERE KeyDoc = p_new;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Нет документа %', p_new USING ERRCODE = 'UA001';
  END IF;
  IF p_storno THEN
    INSERT INTO AmbPointer (TableSrc, DocSrc, TableDst, DocDst) VALUES ('stordoc', p_src, 'stordocstorno', p_new);
  END IF;

  DROP TABLE IF EXISTS tmp_storcopy_lsn, tmp_storcopy_lsf, tmp_storcopy_lst;
  CREATE TEMP TABLE tmp_storcopy_lsn ON COMMIT DROP AS
    SELECT l.KeyLsn, nextval(v_lsn_seq)::int AS NewKeyLsn
      FROM storlsn l WHERE l.DocCode = p_src ORDER BY l.KeyLsn;
  -- Each join with a work table also names the source document, so the source's rows come by
  -- its index whatever the planner guesses of the work table.
  INSERT INTO storlsn (KeyLsn, DocCode, DefCode, CardDef, BudCode, Cbc, Reg, NomSrc, NomDst, CardSrc, CardDst, AccSrc, AccDst,
                       PacSrc, EdpSrc, CntSrc, CPacSrc, PacDst, EdpDst, Cnt, CntPac, CostSrc, CostDst, SumSrc, SumDst,
                       SumProv, Oper, PersNlg, Comm, ResCode, InvNum)
  SELECT m.NewKeyLsn, p_new,
         CASE WHEN v_accept THEN p_defcode ELSE l.DefCode END,
         CASE WHEN COALESCE(p_carddef, 0) > 0 THEN p_carddef ELSE l.CardDef END,
         l.BudCode, l.Cbc,
         CASE WHEN v_accept THEN p_own_reg ELSE l.Reg END,
         l.NomSrc, l.NomDst,
         CASE WHEN v_accept THEN l.CardDst ELSE l.CardSrc END,
         CASE WHEN v_accept THEN l.CardSrc ELSE l.CardDst END,
         CASE WHEN p_replace_acc THEN h.AccSrc WHEN v_accept THEN l.AccDst ELSE l.AccSrc END,
         CASE WHEN p_replace_acc THEN h.AccDst WHEN v_accept THEN l.AccSrc ELSE l.AccDst END,
         l.PacSrc, l.EdpSrc, v_sign * l.CntSrc, v_sign * l.CPacSrc, l.PacDst, l.EdpDst, v_sign * l.Cnt, v_sign * l.CntPac,
         l.CostSrc, l.CostDst, v_sign * l.SumSrc, v_sign * l.SumDst, v_sign * l.SumProv,
         CASE WHEN v_accept THEN h.MainOper ELSE l.Oper END,
         l.PersNlg, l.Comm, 0, l.InvNum
    FROM storlsn l JOIN tmp_storcopy_lsn m ON m.KeyLsn = l.KeyLsn
   WHERE l.DocCode = p_src;
  -- The new document holds only these lines: all on their cards at once, as in key order.
  PERFORM StorDocCardAdd(p_new);

  CREATE TEMP TABLE tmp_storcopy_lsf ON COMMIT DROP AS
    SELECT f.KeyLsf, nextval(v_lsf_seq)::int AS NewKeyLsf
      FROM storlsf f WHERE f.DocCode = p_src ORDER BY f.KeyLsf;
  INSERT INTO storlsf (KeyLsf, DocCode, LsnCode, FeeCode, Operation, Argument, SumAll, Oper, CstType, PersNlg)
  SELECT m.NewKeyLsf, p_new, COALESCE(ml.NewKeyLsn, 0), f.FeeCode, f.Operation, f.Argument, v_sign * f.SumAll, f.Oper,
         f.CstType, f.PersNlg
    FROM storlsf f JOIN tmp_storcopy_lsf m ON m.KeyLsf = f.KeyLsf
    LEFT JOIN tmp_storcopy_lsn ml ON ml.KeyLsn = f.LsnCode
   WHERE f.DocCode = p_src;

  CREATE TEMP TABLE tmp_storcopy_lst ON COMMIT DROP AS
    SELECT t.KeyLst, nextval(v_lst_seq)::int AS NewKeyLst
      FROM storlst t WHERE t.DocCode = p_src ORDER BY t.KeyLst;
  -- A tax on a fee follows the copied fee, a tax on a line the copied line.
  INSERT INTO storlst (KeyLst, DocCode, LsnCode, TaxCode, Operation, Argument, SumAll, Oper, ForLsf, CstType)
  SELECT m.NewKeyLst, p_new,
         COALESCE(CASE WHEN COALESCE(t.ForLsf, 0) = 0 THEN ml.NewKeyLsn ELSE mf.NewKeyLsf END, 0),
         t.TaxCode, t.Operation, t.Argument, v_sign * t.SumAll, t.Oper, t.ForLsf, t.CstType
    FROM storlst t JOIN tmp_storcopy_lst m ON m.KeyLst = t.KeyLst
    LEFT JOIN tmp_storcopy_lsn ml ON ml.KeyLsn = t.LsnCode AND COALESCE(t.ForLsf, 0) = 0
    LEFT JOIN tmp_storcopy_lsf mf ON mf.KeyLsf = t.LsnCode AND COALESCE(t.ForLsf, 0) <> 0
   WHERE t.DocCode = p_src;
END $$;
