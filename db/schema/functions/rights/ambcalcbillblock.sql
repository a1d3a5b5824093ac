-- What writing a line of block p_keyblc changes: that block's sums from its lines, as
-- Ambcalcbill works them out, and the invoice's sums from its blocks and allocations. The other
-- blocks keep what they hold; each statement reads one block's rows by its key.
CREATE OR REPLACE FUNCTION AmbCalcBillBlock(p_keybill INTEGER, p_keyblc INTEGER) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  CALL AmbCalcBillBlockWith(p_keybill, p_keyblc, NULL, 0, 0, 0, 0);
END $$;
