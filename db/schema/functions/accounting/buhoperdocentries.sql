-- The entries of a document: one per line of its template, "ДБ" and "КР" (in any letter case)
-- standing for the document's own debit and credit, the sum by the line's rule. An update keeps
-- the centres of the entries it replaces; an insert leaves them to the writer (the own centre).
CREATE OR REPLACE FUNCTION buhOperDocEntries() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  v_reg SMALLINT;
  v_debreg SMALLINT;
  v_crereg SMALLINT;
BEGIN
  IF TG_OP = 'DELETE' THEN
    DELETE FROM BUHPROV WHERE OperDocCode = OLD.Code;
    RETURN OLD;
  END IF;
  -- A new document without a template makes nothing, and leaves alone what its writer made.
  IF TG_OP = 'INSERT' AND COALESCE(NEW.OperCode, 0) = 0 THEN
    RETURN NEW;
  END IF;
  IF TG_OP = 'UPDATE' THEN
    SELECT p.Reg, p.DebReg, p.CreReg INTO v_reg, v_debreg, v_crereg
      FROM BUHPROV p WHERE p.OperDocCode = OLD.Code ORDER BY p.KeyProv LIMIT 1;
  END IF;
  DELETE FROM BUHPROV WHERE OperDocCode = NEW.Code;
  INSERT INTO BUHPROV (Plan_Id, Place, Shuser, DateReg, DateDoc, NumDoc, Deb, Cre, DebCBC, DebCOSGU, CreCBC, CreCOSGU,
                       SumPrv, Comm, Sign, Value, ZhoCode, BudCode, Reg, DebReg, CreReg,
                       Table_Id, Doc_Id, HTable_Id, HDoc_Id, OperDocCode)
  SELECT NEW.Plan_Id, NEW.Place, NEW.Shuser, NEW.DateReg, NEW.DateDoc, NEW.NumDoc,
         CASE upper(btrim(COALESCE(d.Deb, '')) COLLATE "default") WHEN 'ДБ' THEN NEW.Deb WHEN 'КР' THEN NEW.Cre ELSE btrim(d.Deb) END,
         CASE upper(btrim(COALESCE(d.Cre, '')) COLLATE "default") WHEN 'ДБ' THEN NEW.Deb WHEN 'КР' THEN NEW.Cre ELSE btrim(d.Cre) END,
         d.DebCBC, d.DebCOSGU, d.CreCBC, d.CreCOSGU,
         buhTemplateLineSum(d.Sign, d.Value, COALESCE(NEW.SumDoc, 0)), d.Comm, d.Sign, d.Value, d.ZhoCode, NEW.BudCode,
         v_reg, v_debreg, v_crereg,
         NEW.Table_Id, NEW.Doc_Id, NEW.HTable_Id, NEW.HDoc_Id, NEW.Code
    FROM buhdoper d
   WHERE d.hcode = NEW.OperCode
   ORDER BY d.code;
  RETURN NEW;
END $$;
