CREATE OR REPLACE FUNCTION AmbLockPaysAndBills(p_pays INTEGER[], p_bills INTEGER[]) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM 1 FROM pay WHERE keypay = ANY (p_pays) ORDER BY keypay FOR UPDATE;
  PERFORM 1 FROM bill WHERE keybill = ANY (p_bills) ORDER BY keybill FOR UPDATE;
END $$;
