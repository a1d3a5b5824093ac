-- Rebuilds the generated entries of a stock document: one entry per template line for the price
-- difference, each line, fee and tax with a template and a sum. Entries of the header itself
-- stay and take its number and dates. The caller's transaction holds the whole change, so a
-- failure keeps the entries the document had.
CREATE OR REPLACE FUNCTION StorDocBuildEntries(p_doc INTEGER, p_plan TEXT, p_exeid INTEGER, p_user INTEGER, p_changelog BOOLEAN)
RETURNS INTEGER LANGUAGE plpgsql AS $$
DECLARE
  d stordoc%ROWTYPE;
  v_total NUMERIC;
  v_diff NUMERIC;
  v_rows INTEGER;
BEGIN
  SELECT * INTO d FROM stordoc WHERE KeyDoc = p_doc;
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  SELECT COALESCE(sum(SumProv), 0), COALESCE(sum(COALESCE(SumDst, 0) - COALESCE(SumSrc, 0)), 0)
    INTO v_total, v_diff FROM storlsn WHERE DocCode = p_doc;

  DROP TABLE IF EXISTS tmp_Prov;
  CREATE TEMP TABLE tmp_Prov (
    BudCode  INTEGER,
    Cbc      VARCHAR(25),
    Table_Id VARCHAR(30),
    Doc_Id   INTEGER,
    SumDoc   NUMERIC(19,4),
    Deb      VARCHAR(30),
    Cre      VARCHAR(30),
    Oper     INTEGER,
    LsnCode  INTEGER,
    ForLsf   INTEGER
  );
  IF COALESCE(d.PrvDiff, 0) <> 0 AND v_diff <> 0 THEN
    INSERT INTO tmp_Prov (BudCode, Table_Id, Doc_Id, SumDoc, Deb, Cre, Oper)
    VALUES (d.BudCode, 'stordiff', p_doc, v_diff, d.AccDst, d.AccSrc, d.PrvDiff);
  END IF;
  INSERT INTO tmp_Prov (BudCode, Cbc, Table_Id, Doc_Id, SumDoc, Deb, Cre, Oper)
  SELECT BudCode, Cbc, 'storlsn', KeyLsn, SumProv, AccDst, AccSrc, Oper
    FROM storlsn WHERE DocCode = p_doc AND COALESCE(Oper, 0) <> 0 AND COALESCE(SumProv, 0) <> 0;
  INSERT INTO tmp_Prov (BudCode, Table_Id, Doc_Id, SumDoc, Deb, Cre, Oper)
  SELECT d.BudCode, 'storlsf', KeyLsf, SumAll, d.AccDst, d.AccSrc, Oper
    FROM storlsf WHERE DocCode = p_doc AND COALESCE(Oper, 0) <> 0 AND COALESCE(SumAll, 0) <> 0;
  INSERT INTO tmp_Prov (BudCode, Table_Id, Doc_Id, SumDoc, Deb, Cre, Oper, LsnCode, ForLsf)
  SELECT d.BudCode, 'storlst', KeyLst, SumAll, d.AccDst, d.AccSrc, Oper, COALESCE(LsnCode, 0), COALESCE(ForLsf, 0)
    FROM storlst WHERE DocCode = p_doc AND COALESCE(Oper, 0) <> 0 AND COALESCE(SumAll, 0) <> 0;
  -- A line's own taxes post on the line's accounts and code.
  UPDATE tmp_Prov Lst
     SET Deb = Lsn.Deb, Cre = Lsn.Cre, Cbc = Lsn.Cbc
    FROM tmp_Prov Lsn
   WHERE Lst.Table_Id = 'storlst' AND Lsn.Table_Id = 'storlsn'
     AND Lst.LsnCode <> 0 AND Lst.LsnCode = Lsn.Doc_Id AND Lst.ForLsf = 0;

  DELETE FROM BUHPROV WHERE HTable_Id = 'stordoc' AND HDoc_Id = p_doc AND Table_Id <> 'stordoc';
  PERFORM buhDocChg('stordoc', p_doc, d.NumReg, d.DateDem, d.DateReg, v_total);
  INSERT INTO BUHPROV (Plan_Id, BudCode, Place, Shuser, NumDoc, DateDoc, DateReg, Deb, DebCBC, DebCOSGU, Cre, CreCBC, CreCOSGU,
                       DebReg, CreReg, Reg, Comm, Sign, Value, Zho, ZhoCode, ExeId, ChgDate, UserID,
                       HDoc_Id, HTable_Id, Doc_Id, Table_Id, SumPrv)
  SELECT p_plan, Tmp.BudCode, left(d.Place, 8), left(d.Shuser, 8), left(d.NumReg, 10), d.DateDem, d.DateReg,
         CASE btrim(Op.Deb) WHEN 'ДБ' THEN Tmp.Deb WHEN 'КР' THEN Tmp.Cre ELSE Op.Deb END,
         CASE WHEN COALESCE(Op.DebCBC, '') <> '' THEN Op.DebCBC ELSE Tmp.Cbc END, Op.DebCOSGU,
         CASE btrim(Op.Cre) WHEN 'ДБ' THEN Tmp.Deb WHEN 'КР' THEN Tmp.Cre ELSE Op.Cre END,
         CASE WHEN COALESCE(Op.CreCBC, '') <> '' THEN Op.CreCBC ELSE Tmp.Cbc END, Op.CreCOSGU,
         d.Reg, d.Reg, d.Reg,
         left(CASE WHEN COALESCE(Op.Comm, '') <> '' THEN Op.Comm ELSE d.PrvComm END, 255),
         Op.Sign, Op.Value, Op.Zho, Op.ZhoCode, p_exeid,
         CASE WHEN p_changelog THEN LOCALTIMESTAMP(0) END, CASE WHEN p_changelog THEN p_user END,
         p_doc, 'stordoc', Tmp.Doc_Id, Tmp.Table_Id,
         buhTemplateLineSum(Op.Sign, Op.Value, Tmp.SumDoc)
    FROM buhdoper Op
    JOIN tmp_Prov Tmp ON Op.HCode = Tmp.Oper
   ORDER BY Tmp.Table_Id, Tmp.Doc_Id, Op.Code;
  GET DIAGNOSTICS v_rows = ROW_COUNT;
  DROP TABLE tmp_Prov;
  RETURN v_rows;
END $$;
