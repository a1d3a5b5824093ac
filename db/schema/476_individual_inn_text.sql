-- Individuals' taxpayer numbers were kept as numbers, which drops the leading zero of regions
-- 01-09: an 11-digit value is such a number and gets its zero back. The debt view reads the
-- column, so it is set aside while the column changes and made again as it was.
DO $$
DECLARE
  debts TEXT;
BEGIN
  IF (SELECT data_type FROM information_schema.columns
      WHERE table_schema = current_schema() AND table_name = 'flat' AND column_name = 'inn') = 'bigint' THEN
    IF to_regclass('clrdebrep') IS NOT NULL THEN
      debts := pg_get_viewdef('clrdebrep'::regclass);
      DROP VIEW ClrDebRep;
    END IF;
    ALTER TABLE Flat ALTER COLUMN INN TYPE VARCHAR(12)
      USING CASE WHEN length(INN::TEXT) = 11 THEN lpad(INN::TEXT, 12, '0') ELSE INN::TEXT END;
    ALTER TABLE Flat ADD CONSTRAINT flat_inn_digits CHECK (INN ~ '^[0-9]*$');
    IF debts IS NOT NULL THEN
      EXECUTE 'CREATE VIEW ClrDebRep AS ' || debts;
      GRANT SELECT ON ClrDebRep TO amb_user;
    END IF;
  END IF;
END $$;
