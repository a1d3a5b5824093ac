-- The invoice program's maps of invoice and payment kinds to balance accounts, and the clients'
-- opening balances by budget classification code, from which the statement by clients and codes
-- starts.

-- One row per (kind, account) of one chart; ByPay 0 invoice kinds, 1 payment kinds. A kind may
-- have several accounts. Id is the record layer's MAX + 1 counter.
CREATE TABLE IF NOT EXISTS AmbBilTypeAcc (
  Id      INTEGER     NOT NULL PRIMARY KEY,
  RefCode INTEGER     NULL,
  Acc     VARCHAR(30) COLLATE "C" NULL,
  ByPay   INTEGER     NOT NULL DEFAULT 0,
  Plan_Id VARCHAR(8)  NULL
);
CREATE INDEX IF NOT EXISTS ambbiltypeacc_plan ON AmbBilTypeAcc (Plan_Id, ByPay);

-- One balance per budget, centre, client, code, account and date; positive is the client's debt.
CREATE TABLE IF NOT EXISTS AmbCliOstByCbc (
  Id       INTEGER       NOT NULL PRIMARY KEY,
  DateRest TIMESTAMP(0)  NULL,
  Reg      INTEGER       NULL,
  FirmCode INTEGER       NULL,
  CBC      VARCHAR(20)   NULL,
  Acc      VARCHAR(30)   COLLATE "C" NULL,
  SumRest  NUMERIC(19,4) NULL,
  BudCode  INTEGER       NULL,
  UserID   INTEGER       NULL,
  ChgDate  TIMESTAMP(3)  NULL
);
-- The rule holds for two workstations saving at once; empty values count as equal.
CREATE UNIQUE INDEX IF NOT EXISTS ambcliostbycbc_key
  ON AmbCliOstByCbc (BudCode, Reg, FirmCode, CBC, Acc, DateRest) NULLS NOT DISTINCT;
