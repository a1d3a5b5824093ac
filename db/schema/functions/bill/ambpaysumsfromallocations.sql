-- The allocated sums of payments and invoices follow their allocations. Whoever changes
-- allocations locks the payments first and then the invoices, each in key order, so that two
-- workstations never wait for each other crosswise.
CREATE OR REPLACE FUNCTION AmbPaySumsFromAllocations(p_pays INTEGER[], p_bills INTEGER[]) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE pay p SET SumPay = COALESCE((SELECT SUM(l.SumPay) FROM listpay l WHERE l.KeyPay = p.keypay), 0)
   WHERE p.keypay = ANY (p_pays);
  UPDATE bill b SET SumPay = COALESCE((SELECT SUM(l.SumPay) FROM listpay l WHERE l.KeyBill = b.keybill), 0)
   WHERE b.keybill = ANY (p_bills);
END $$;
