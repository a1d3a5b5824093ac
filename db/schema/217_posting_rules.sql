-- Posting rules of invoices and payments keep one row per identity, so that two workstations
-- saving one rule at once store it once. Template links of other references share the table and
-- stay free; rows with NULL details stay apart (NULLs are distinct).
CREATE UNIQUE INDEX IF NOT EXISTS buhoperref_rule
  ON buhoperref (Table_Id, Ref_Id, FlgDir, DTable_Id, DRef_Id)
  WHERE Table_Id IN ('billlistblc', 'billtax', 'billfee', 'orbilltype', 'orpaytype');
