-- The invoice program: the links of storno lines to the lines they reverse, and the debtor
-- statement of the head centre.

-- One row per storno nomenclature line; keyLss is the record layer's MAX + 1 counter.
CREATE TABLE IF NOT EXISTS ListStr (
  keyLss    INTEGER       NOT NULL PRIMARY KEY,
  billsrc   INTEGER       NULL,
  billdst   INTEGER       NULL,
  datelss   TIMESTAMP(0)  NULL,
  lsnsrc    INTEGER       NULL,
  lsndst    INTEGER       NULL,
  quantity  REAL          NULL,
  sumstr    NUMERIC(19,4) NULL,
  sumstrval NUMERIC(19,4) NULL
);
CREATE INDEX IF NOT EXISTS liststr_billsrc ON ListStr (billsrc);
CREATE INDEX IF NOT EXISTS liststr_billdst ON ListStr (billdst);
