-- A block's sums from its lines, on every insert and update of the block.
CREATE OR REPLACE FUNCTION bfpblock_sums() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.SumNom := COALESCE((SELECT SUM(sumall) FROM bfplsn WHERE keyblc = NEW.keyblc), 0);
  NEW.SumFee := COALESCE((SELECT SUM(sumall) FROM bfplsf WHERE keyblc = NEW.keyblc), 0);
  NEW.SumTax := COALESCE((SELECT SUM(sumall) FROM bfplst WHERE keyblc = NEW.keyblc), 0);
  NEW.SumBase := NEW.SumNom + NEW.SumFee;
  NEW.SumAll := NEW.SumBase + NEW.SumTax;
  RETURN NEW;
END $$;
