-- Links between documents: a storno names the document it cancels, an accepted document the
-- one it came from. Table ids are kept lower case.
CREATE TABLE IF NOT EXISTS AmbPointer (
  TableSrc VARCHAR(30) NULL,
  DocSrc   INTEGER     NULL,
  TableDst VARCHAR(30) NULL,
  DocDst   INTEGER     NULL
);
CREATE INDEX IF NOT EXISTS ambpointer_src ON AmbPointer (DocSrc);
CREATE INDEX IF NOT EXISTS ambpointer_dst ON AmbPointer (DocDst);

CREATE OR REPLACE FUNCTION AmbPointerLowerTables() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.TableSrc := lower(NEW.TableSrc);
  NEW.TableDst := lower(NEW.TableDst);
  RETURN NEW;
END $$;
DROP TRIGGER IF EXISTS ambpointer_lower_tables ON AmbPointer;
CREATE TRIGGER ambpointer_lower_tables BEFORE INSERT OR UPDATE ON AmbPointer
  FOR EACH ROW EXECUTE FUNCTION AmbPointerLowerTables();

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
    SELECT l.KeyLsn, nextval(pg_get_serial_sequence('storlsn', 'keylsn'))::int AS NewKeyLsn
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
    SELECT f.KeyLsf, nextval(pg_get_serial_sequence('storlsf', 'keylsf'))::int AS NewKeyLsf
      FROM storlsf f WHERE f.DocCode = p_src ORDER BY f.KeyLsf;
  INSERT INTO storlsf (KeyLsf, DocCode, LsnCode, FeeCode, Operation, Argument, SumAll, Oper, CstType, PersNlg)
  SELECT m.NewKeyLsf, p_new, COALESCE(ml.NewKeyLsn, 0), f.FeeCode, f.Operation, f.Argument, v_sign * f.SumAll, f.Oper,
         f.CstType, f.PersNlg
    FROM storlsf f JOIN tmp_storcopy_lsf m ON m.KeyLsf = f.KeyLsf
    LEFT JOIN tmp_storcopy_lsn ml ON ml.KeyLsn = f.LsnCode
   WHERE f.DocCode = p_src;

  CREATE TEMP TABLE tmp_storcopy_lst ON COMMIT DROP AS
    SELECT t.KeyLst, nextval(pg_get_serial_sequence('storlst', 'keylst'))::int AS NewKeyLst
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

-- The entries of document p_src with the rows they will point to in the copy p_new: header
-- and price-difference entries to the new document, the others to the copied rows. Table ids
-- are stored lower case (the entries' trigger), so the header's is matched by the index.
CREATE OR REPLACE FUNCTION StorDocCopyEntryMap(p_src INTEGER, p_new INTEGER, p_storno BOOLEAN) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  DROP TABLE IF EXISTS tmp_storcopy_prov;
  -- Joined, not looked up entry by entry: the maps have no index and a document thousands of rows.
  CREATE TEMP TABLE tmp_storcopy_prov ON COMMIT DROP AS
    SELECT p.KeyProv, p.Doc_Id, lower(p.Table_Id) AS Table_Id,
           CASE WHEN p_storno THEN -p.SumPrv ELSE p.SumPrv END AS SumPrv,
           COALESCE(CASE lower(p.Table_Id)
                      WHEN 'storlsn' THEN ml.NewKeyLsn
                      WHEN 'storlsf' THEN mf.NewKeyLsf
                      WHEN 'storlst' THEN mt.NewKeyLst
                    END, CASE WHEN p.Doc_Id = p_src THEN p_new END) AS NewDoc_Id
      FROM BUHPROV p
      LEFT JOIN tmp_storcopy_lsn ml ON lower(p.Table_Id) = 'storlsn' AND ml.KeyLsn = p.Doc_Id
      LEFT JOIN tmp_storcopy_lsf mf ON lower(p.Table_Id) = 'storlsf' AND mf.KeyLsf = p.Doc_Id
      LEFT JOIN tmp_storcopy_lst mt ON lower(p.Table_Id) = 'storlst' AND mt.KeyLst = p.Doc_Id
     WHERE p.HDoc_Id = p_src AND p.HTable_Id = 'stordoc';
END $$;
