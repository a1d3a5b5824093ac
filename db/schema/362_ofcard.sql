-- The objects stock is written off to: fixed assets and cars in one group tree (references 8 and
-- 160), shared by the stock and asset programs.
CREATE TABLE IF NOT EXISTS OfCard (
  keyOfc  INTEGER      NOT NULL PRIMARY KEY,
  path    VARCHAR(255) COLLATE "C" NULL,
  flggrp  VARCHAR(1)   NULL,
  shifr   VARCHAR(30)  NULL,
  name    VARCHAR(255) NULL,
  del     SMALLINT     NULL DEFAULT 0,
  OfType  INTEGER      NULL DEFAULT 1,
  Plan_Id VARCHAR(8)   NULL,
  Reg     INTEGER      NULL,
  begdate TIMESTAMP(0) NULL,
  CodeEmp INTEGER      NULL,
  SbdCode INTEGER      NULL,
  tpnum   VARCHAR(30)  NULL,
  tpser   VARCHAR(30)  NULL,
  mnfdate TIMESTAMP(0) NULL,
  gosnum  VARCHAR(20)  NULL,
  AvType  INTEGER      NULL,
  AvGrp   INTEGER      NULL,
  mvdate  TIMESTAMP(0) NULL,
  movecnt NUMERIC(18, 3) NULL,
  spdate  TIMESTAMP(0) NULL,
  spdcnt  NUMERIC(18, 3) NULL
);
CREATE INDEX IF NOT EXISTS ofcard_path ON OfCard (path);

GRANT SELECT, INSERT, UPDATE, DELETE ON OfCard TO amb_user;
