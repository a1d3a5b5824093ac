-- Removes one allocation (its entries are the caller's).
CREATE OR REPLACE FUNCTION AmbDelListPay(p_keylsp INTEGER) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_pay INTEGER;
  v_bill INTEGER;
BEGIN
  SELECT KeyPay, KeyBill INTO v_pay, v_bill FROM listpay WHERE keylsp = p_keylsp;
  IF NOT FOUND THEN
    RETURN;
  END IF;
  PERFORM AmbLockPaysAndBills(ARRAY[v_pay], ARRAY[v_bill]);
  DELETE FROM listpay WHERE keylsp = p_keylsp;
  PERFORM AmbPaySumsFromAllocations(ARRAY[v_pay], ARRAY[v_bill]);
END $$;
