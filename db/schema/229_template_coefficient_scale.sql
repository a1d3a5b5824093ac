-- Template coefficients (and the coefficient an entry was made with) keep ten decimals: at four,
-- "*" 0.152542 on 118 000.00 posted 17 995.00 instead of 17 999.96.
DO $$
BEGIN
  IF (SELECT numeric_scale FROM information_schema.columns
      WHERE table_schema = current_schema() AND table_name = 'buhdoper' AND column_name = 'value') = 4 THEN
    ALTER TABLE buhdoper ALTER COLUMN Value TYPE NUMERIC(19,10);
  END IF;
  IF (SELECT numeric_scale FROM information_schema.columns
      WHERE table_schema = current_schema() AND table_name = 'buhprov' AND column_name = 'value') = 4 THEN
    ALTER TABLE BUHPROV ALTER COLUMN Value TYPE NUMERIC(19,10);
  END IF;
END $$;
