-- Removes a payment with its taxes and allocations; the invoices it paid lose those sums. The
-- entries of the payment, its taxes and its allocations are the caller's.
CREATE OR REPLACE FUNCTION AmbDelPay(p_keypay INTEGER) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_bills INTEGER[];
BEGIN
  -- Once the payment is locked nobody adds allocations of it.
  PERFORM AmbLockPaysAndBills(ARRAY[p_keypay], '{}');
  SELECT COALESCE(array_agg(DISTINCT KeyBill), '{}') INTO v_bills FROM listpay WHERE KeyPay = p_keypay;
  PERFORM AmbLockPaysAndBills('{}', v_bills);
  DELETE FROM listpay WHERE KeyPay = p_keypay;
  DELETE FROM PayTax WHERE KeyPay = p_keypay;
  DELETE FROM pay WHERE keypay = p_keypay;
  PERFORM AmbPaySumsFromAllocations('{}', v_bills);
END $$;
