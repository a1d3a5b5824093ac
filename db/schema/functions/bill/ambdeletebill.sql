-- Removes an invoice with its blocks and lines. Allocations to it go first, with their entries,
-- and the payments they came from lose those sums.
CREATE OR REPLACE FUNCTION AmbDeleteBill(p_keybill INTEGER) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM AmbDelPaysOfBill(p_keybill);
  DELETE FROM listnom WHERE KeyBill = p_keybill;
  DELETE FROM listfee WHERE keybill = p_keybill;
  DELETE FROM listtax WHERE keybill = p_keybill;
  DELETE FROM listblc WHERE KeyBill = p_keybill;
  DELETE FROM bill WHERE keybill = p_keybill;
END $$;
