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
