-- Removes a bill for payment with its blocks and lines, in the caller's statement.
CREATE OR REPLACE FUNCTION BfpDelDoc(p_keybill INTEGER) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM bfplsn WHERE keybill = p_keybill;
  DELETE FROM bfplsf WHERE keybill = p_keybill;
  DELETE FROM bfplst WHERE keybill = p_keybill;
  DELETE FROM bfplsn WHERE keyblc IN (SELECT keyblc FROM bfpblock WHERE keybill = p_keybill);
  DELETE FROM bfplsf WHERE keyblc IN (SELECT keyblc FROM bfpblock WHERE keybill = p_keybill);
  DELETE FROM bfplst WHERE keyblc IN (SELECT keyblc FROM bfpblock WHERE keybill = p_keybill);
  DELETE FROM bfpblock WHERE keybill = p_keybill;
  DELETE FROM bfpbill WHERE keybill = p_keybill;
END $$;
