-- An allocation's sums go onto its payment and invoice before the allocations' counter is
-- taken: every workstation's allocation waits on that one point until the commit, so it covers
-- the insert alone. The rows of the payment and the invoice are locked first, so the sums counted
-- before the insert are the sums after it.
CREATE OR REPLACE FUNCTION Ambaddlistpay(p_keybill INTEGER, p_keypay INTEGER, p_datepay TIMESTAMP, p_sumpay NUMERIC)
RETURNS INTEGER LANGUAGE plpgsql AS $$
DECLARE
  v_key INTEGER;
BEGIN
  PERFORM AmbLockPaysAndBills(ARRAY[p_keypay], ARRAY[p_keybill]);
  UPDATE pay p SET SumPay = COALESCE((SELECT SUM(l.SumPay) FROM listpay l WHERE l.KeyPay = p.keypay), 0) + COALESCE(p_sumpay, 0)
   WHERE p.keypay = p_keypay;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Платеж % не найден', p_keypay USING ERRCODE = 'UA001';
  END IF;
  UPDATE bill b SET SumPay = COALESCE((SELECT SUM(l.SumPay) FROM listpay l WHERE l.KeyBill = b.keybill), 0) + COALESCE(p_sumpay, 0)
   WHERE b.keybill = p_keybill;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Счет % не найден', p_keybill USING ERRCODE = 'UA001';
  END IF;
  -- The counter point of the record layer, in a statement of its own before the MAX.
  PERFORM AmbSerialize('amb counter listpay ');
  INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay)
  SELECT COALESCE(MAX(keylsp), 0) + 1, p_keybill, p_keypay, p_datepay, p_sumpay FROM listpay
  RETURNING keylsp INTO v_key;
  RETURN v_key;
END $$;
