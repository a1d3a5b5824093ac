-- Accounting: the entries table, the charts of accounts, opening balances, journals, operation
-- templates, posting rules, budget obligations and limits documents. Account paths compare
-- byte-wise (COLLATE "C") so that prefix conditions on them use the indexes.

-- Table ids of source documents are kept in lower case whoever writes them.
CREATE OR REPLACE FUNCTION AmbLowerTableIds() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.Table_Id := lower(NEW.Table_Id);
  NEW.HTable_Id := lower(NEW.HTable_Id);
  RETURN NEW;
END $$;
