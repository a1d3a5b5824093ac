-- Employees form a group tree like the other references: a group row carries the text mark "*"
-- in flggrp, so the column holds text rather than a number.
DO $$
BEGIN
  IF (SELECT data_type FROM information_schema.columns
      WHERE table_schema = current_schema() AND table_name = 'employee' AND column_name = 'flggrp') = 'smallint' THEN
    ALTER TABLE Employee ALTER COLUMN flggrp DROP DEFAULT;
    ALTER TABLE Employee ALTER COLUMN flggrp DROP NOT NULL;
    ALTER TABLE Employee ALTER COLUMN flggrp TYPE VARCHAR(1) USING CASE WHEN flggrp = 1 THEN '*' ELSE ' ' END;
    ALTER TABLE Employee ALTER COLUMN flggrp SET DEFAULT ' ';
  END IF;
END $$;
CREATE INDEX IF NOT EXISTS employee_path ON Employee (path);
