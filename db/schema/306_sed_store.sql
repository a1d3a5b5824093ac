-- The store of received treasury documents, completed by its importers: the centre that imported a
-- document, and the indexes that keep one day of queries and one day of notices per date even when
-- two workstations import the same date at once.

ALTER TABLE AmbSedLst ADD COLUMN IF NOT EXISTS RegCode INTEGER NULL;
ALTER TABLE AmbSedLst ADD COLUMN IF NOT EXISTS BCCFix VARCHAR(25) NULL;

-- A statement identifier is stored at most once: the column's unique constraint of the first
-- script is what refuses a second import of one statement.
CREATE UNIQUE INDEX IF NOT EXISTS ambsedhdr_query_day ON AmbSedHdr (DateReg) NULLS NOT DISTINCT
  WHERE Kind = 1;
CREATE UNIQUE INDEX IF NOT EXISTS ambsedhdr_notice_day ON AmbSedHdr (DateReg) NULLS NOT DISTINCT
  WHERE COALESCE(Kind, 0) = 0 AND COALESCE(IsUved, 0) <> 0;
-- The search for the statement a correction corrects.
CREATE INDEX IF NOT EXISTS ambsedhdr_account_date ON AmbSedHdr (Account, DateReg);
CREATE INDEX IF NOT EXISTS ambsedlst_impcode ON AmbSedLst (ImpCode);
CREATE INDEX IF NOT EXISTS ambsedlst_hdrcode ON AmbSedLst (HdrCode);
