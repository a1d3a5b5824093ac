-- A bill's total from its blocks, on every insert and update of the bill.
CREATE OR REPLACE FUNCTION bfpbill_sum() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.SumAll := COALESCE((SELECT SUM(SumAll) FROM bfpblock WHERE keybill = NEW.keybill), 0);
  RETURN NEW;
END $$;
