-- Procurement claims of the service centres and their lines, each line with its requested
-- and its confirmed version (the New columns).

CREATE TABLE IF NOT EXISTS ZakClaim (
  Id       INTEGER       NOT NULL PRIMARY KEY,
  Reg      SMALLINT      NULL,
  NumReg   INTEGER       NULL,
  DateReg  TIMESTAMP(3)  NULL,
  DateBeg  TIMESTAMP(3)  NULL,
  DateEnd  TIMESTAMP(3)  NULL,
  Comm     VARCHAR(250)  NULL,
  Status   SMALLINT      NULL DEFAULT 0,
  ZakCode  INTEGER       NULL,
  UserID   INTEGER       NULL,
  ChgDate  TIMESTAMP(3)  NULL
);
CREATE INDEX IF NOT EXISTS zakclaim_datereg ON ZakClaim (DateReg);
CREATE INDEX IF NOT EXISTS zakclaim_zak ON ZakClaim (ZakCode);

-- A claim takes its lines with it.
CREATE TABLE IF NOT EXISTS ZakClaimLst (
  Id          INTEGER       NOT NULL PRIMARY KEY,
  HdrCode     INTEGER       NOT NULL REFERENCES ZakClaim (Id) ON DELETE CASCADE,
  Confirm     SMALLINT      NULL DEFAULT 0,
  NomCode     INTEGER       NULL,
  Descr       VARCHAR(255)  NULL,
  COSGU       VARCHAR(3)    NULL,
  Cbc         VARCHAR(25)   COLLATE "C" NULL,
  OKDP        VARCHAR(7)    NULL,
  Ord         INTEGER       NULL,
  OKPD        VARCHAR(12)   NULL,
  Model       VARCHAR(15)   NULL,
  EDIzm       INTEGER       NULL,
  Quantity    NUMERIC(19,3) NULL,
  Cost        NUMERIC(19,4) NULL,
  SumAll      NUMERIC(19,4) NULL,
  NewNomCode  INTEGER       NULL,
  NewDescr    VARCHAR(255)  NULL,
  NewCOSGU    VARCHAR(3)    NULL,
  NewCbc      VARCHAR(25)   COLLATE "C" NULL,
  NewOKDP     VARCHAR(7)    NULL,
  NewOrd      INTEGER       NULL,
  NewOKPD     VARCHAR(12)   NULL,
  NewModel    VARCHAR(15)   NULL,
  NewEDIzm    INTEGER       NULL,
  NewQuantity NUMERIC(19,3) NULL,
  NewCost     NUMERIC(19,4) NULL,
  NewSumAll   NUMERIC(19,4) NULL,
  UserID      INTEGER       NULL,
  ChgDate     TIMESTAMP(3)  NULL
);
CREATE INDEX IF NOT EXISTS zakclaimlst_hdr ON ZakClaimLst (HdrCode);
