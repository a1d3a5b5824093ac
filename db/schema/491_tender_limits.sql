-- tender: the quarterly limits of the two kinds of procurement by year, and the controlled
-- indicators of the analyses by limits with the procurement types that count towards them.

-- Kind 0 contracts, 1 requests for quotations. The unique index is what keeps one row per kind
-- and year when two clerks add the same year at once: the form's check alone cannot.
CREATE TABLE IF NOT EXISTS ZakLimit (
  Id      INTEGER       NOT NULL PRIMARY KEY,
  Kind    SMALLINT      NOT NULL DEFAULT 0,
  Y       INTEGER       NULL,
  Q1      NUMERIC(19,4) NULL,
  Q2      NUMERIC(19,4) NULL,
  Q3      NUMERIC(19,4) NULL,
  Q4      NUMERIC(19,4) NULL,
  UserID  INTEGER       NULL,
  ChgDate TIMESTAMP(0)  NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS zaklimit_kind_year ON ZakLimit (Kind, Y);

-- FromSum 0 the annual volume, 1 the annual volume less single suppliers and defence.
CREATE TABLE IF NOT EXISTS ZakAnLimCfg (
  Id      INTEGER      NOT NULL PRIMARY KEY,
  y       INTEGER      NULL,
  Name    VARCHAR(255) NULL,
  MinPrc  INTEGER      NULL,
  MaxPrc  INTEGER      NULL,
  FromSum SMALLINT     NOT NULL DEFAULT 0,
  UserID  INTEGER      NULL,
  ChgDate TIMESTAMP(0) NULL
);
CREATE INDEX IF NOT EXISTS zakanlimcfg_year ON ZakAnLimCfg (y);

CREATE TABLE IF NOT EXISTS ZakAnLimCfgLst (
  Id      INTEGER NOT NULL PRIMARY KEY,
  HdrCode INTEGER NULL,
  TypCode INTEGER NULL
);
CREATE INDEX IF NOT EXISTS zakanlimcfglst_hdr ON ZakAnLimCfgLst (HdrCode, TypCode);
CREATE INDEX IF NOT EXISTS zakanlimcfglst_type ON ZakAnLimCfgLst (TypCode);
