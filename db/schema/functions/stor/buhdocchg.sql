-- The entries a document keeps for itself (table id = its header table) take the document's
-- number and dates once its generated entries are rebuilt.
CREATE OR REPLACE FUNCTION buhDocChg(p_table TEXT, p_key INTEGER, p_numdoc TEXT, p_datedoc TIMESTAMP, p_datereg TIMESTAMP,
                                     p_sum NUMERIC) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  UPDATE BUHPROV
     SET NumDoc = left(p_numdoc, 10), DateDoc = p_datedoc, DateReg = p_datereg
   WHERE Table_Id = lower(p_table) AND Doc_Id = p_key;
END $$;
