-- Notices between accounting service centres: the notice, its nomenclature lines and the
-- recipient's documents that settle it. A notice's entries live in BUHPROV under the table ids
-- 'notice' (sender) and 'dstnotice' (recipient). Table ids are kept in lower case.
CREATE TABLE IF NOT EXISTS AmbNotice (
  ID        INTEGER       NOT NULL PRIMARY KEY,
  Doc_Id    INTEGER       NULL,
  Table_Id  VARCHAR(30)   NULL,
  NumReg    VARCHAR(30)   NULL,
  DateReg   TIMESTAMP(0)  NULL,
  MY        TIMESTAMP(0)  NULL,
  NumBil    VARCHAR(30)   NULL,
  DateBil   TIMESTAMP(0)  NULL,
  CodeType  INTEGER       NULL,
  Place     VARCHAR(8)    NULL,
  BudCode   INTEGER       NULL,
  SrcFin    INTEGER       NULL,
  BClasCode VARCHAR(30)   NULL,
  Comm      VARCHAR(150)  NULL,
  SumAll    NUMERIC(19,4) NULL,
  SrcReg    INTEGER       NULL,
  DstReg    INTEGER       NULL,
  UserID    INTEGER       NULL,
  ChgDate   TIMESTAMP(3)  NULL
);
CREATE INDEX IF NOT EXISTS ambnotice_datereg ON AmbNotice (DateReg);
CREATE INDEX IF NOT EXISTS ambnotice_doc ON AmbNotice (Table_Id, Doc_Id);

CREATE TABLE IF NOT EXISTS AmbNoticeLst (
  Id       INTEGER          NOT NULL PRIMARY KEY,
  HdrCode  INTEGER          NOT NULL,
  NomCode  INTEGER          NULL,
  Descr    VARCHAR(255)     NOT NULL,
  Quantity DOUBLE PRECISION NULL,
  EdIzm    INTEGER          NULL,
  Cost     NUMERIC(19,4)    NULL,
  SumBase  NUMERIC(19,4)    NULL,
  PrcNDS   DOUBLE PRECISION NULL,
  UsrNDS   INTEGER          NULL DEFAULT 0,
  SumNDS   NUMERIC(19,4)    NULL,
  SumAll   NUMERIC(19,4)    NULL
);
CREATE INDEX IF NOT EXISTS ambnoticelst_hdr ON AmbNoticeLst (HdrCode);

CREATE TABLE IF NOT EXISTS AmbNoticeDst (
  Id       INTEGER     NOT NULL PRIMARY KEY,
  HdrCode  INTEGER     NOT NULL,
  Doc_Id   INTEGER     NULL,
  Table_Id VARCHAR(30) NULL
);
CREATE INDEX IF NOT EXISTS ambnoticedst_hdr ON AmbNoticeDst (HdrCode);
CREATE INDEX IF NOT EXISTS ambnoticedst_doc ON AmbNoticeDst (Table_Id, Doc_Id);
