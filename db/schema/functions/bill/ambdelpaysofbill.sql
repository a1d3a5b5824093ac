-- The allocations of an invoice go with their entries; the payments they came from and the
-- invoice lose those sums. Payments are locked before the invoice, as the other routines do.
CREATE OR REPLACE FUNCTION AmbDelPaysOfBill(p_keybill INTEGER) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_pays INTEGER[];
BEGIN
  SELECT COALESCE(array_agg(DISTINCT KeyPay), '{}') INTO v_pays FROM listpay WHERE KeyBill = p_keybill;
  PERFORM AmbLockPaysAndBills(v_pays, ARRAY[p_keybill]);
  -- With the invoice locked its allocations are final; one added meanwhile names a payment
  -- not locked yet.
  SELECT COALESCE(array_agg(DISTINCT KeyPay), '{}') INTO v_pays FROM listpay WHERE KeyBill = p_keybill;
  PERFORM AmbLockPaysAndBills(v_pays, '{}');
  PERFORM buhDocDelDetail('listpay', p_keybill, 'listpay', 'keylsp', 'KeyBill');
  DELETE FROM listpay WHERE KeyBill = p_keybill;
  PERFORM AmbPaySumsFromAllocations(v_pays, ARRAY[p_keybill]);
END $$;
