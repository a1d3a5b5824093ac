-- Procurement documents: headers, item lines, additional agreements, the links to
-- contracts and budget obligations, the shared table of row links, procurement types; the
-- contracts of a procurement and the sums of every procurement, each as one statement.

CREATE TABLE IF NOT EXISTS ZakType (
  Id        INTEGER       NOT NULL PRIMARY KEY,
  name      VARCHAR(100)  NULL,
  del       SMALLINT      NULL DEFAULT 0,
  ByKotir   SMALLINT      NULL DEFAULT 0,
  SingleSrc SMALLINT      NULL DEFAULT 0,
  UserID    INTEGER       NULL,
  ChgDate   TIMESTAMP(0)  NULL
);

CREATE TABLE IF NOT EXISTS ZakHdr (
  Id        INTEGER       NOT NULL PRIMARY KEY,
  NumReg    INTEGER       NULL,
  DateReg   TIMESTAMP(0)  NULL,
  DateBeg   TIMESTAMP(0)  NULL,
  DateEnd   TIMESTAMP(0)  NULL,
  Q         SMALLINT      NULL DEFAULT 0,
  TypeCode  INTEGER       NULL,
  SrcFin    INTEGER       NULL,
  SingleSrc SMALLINT      NULL DEFAULT 0,
  ForGuard  SMALLINT      NULL DEFAULT 0,
  COSGU     VARCHAR(3)    NULL,
  Cbc       VARCHAR(25)   COLLATE "C" NULL,
  SMP       SMALLINT      NULL DEFAULT 0,
  Comm      VARCHAR(250)  NULL,
  Cost      NUMERIC(19,4) NULL,
  OKDP      VARCHAR(7)    NULL,
  Ord       INTEGER       NULL,
  OKPD      VARCHAR(12)   NULL,
  SupCode   INTEGER       NULL,
  Status    SMALLINT      NULL DEFAULT 0,
  InCash    SMALLINT      NULL DEFAULT 0,
  UserID    INTEGER       NULL,
  ChgDate   TIMESTAMP(0)  NULL,
  Reg       INTEGER       NULL,
  SupFIO    VARCHAR(100)  NULL,
  SupPhone  VARCHAR(40)   NULL,
  NotNum    VARCHAR(40)   NULL,
  DatePlc   TIMESTAMP(0)  NULL,
  CntZhalob INTEGER       NULL,
  ReeNum    VARCHAR(40)   NULL,
  BegMaxSum NUMERIC(19,4) NULL,
  ZatrSum   NUMERIC(19,4) NULL,
  SovmTorg  SMALLINT      NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS zakhdr_datereg ON ZakHdr (DateReg);

CREATE TABLE IF NOT EXISTS ZakLst (
  Id         INTEGER       NOT NULL PRIMARY KEY,
  HdrCode    INTEGER       NOT NULL,
  HdrKind    INTEGER       NOT NULL DEFAULT 1,
  NomCode    INTEGER       NULL,
  Descr      VARCHAR(255)  NULL,
  COSGU      VARCHAR(3)    NULL,
  Cbc        VARCHAR(25)   COLLATE "C" NULL,
  OKDP       VARCHAR(7)    NULL,
  Ord        INTEGER       NULL,
  OKPD       VARCHAR(12)   NULL,
  Model      VARCHAR(15)   NULL,
  EDIzm      INTEGER       NULL,
  Quantity   NUMERIC(19,3) NULL,
  Cost       NUMERIC(19,4) NULL,
  SumAll     NUMERIC(19,4) NULL,
  SrcDocCode INTEGER       NULL
);
CREATE INDEX IF NOT EXISTS zaklst_hdr ON ZakLst (HdrCode, HdrKind);

CREATE TABLE IF NOT EXISTS ZakDopHdr (
  Id       INTEGER       NOT NULL PRIMARY KEY,
  ZakCode  INTEGER       NOT NULL,
  NumReg   VARCHAR(10)   NULL,
  DateReg  TIMESTAMP(0)  NULL,
  SoglRast SMALLINT      NULL DEFAULT 0,
  SumAll   NUMERIC(19,4) NULL,
  Comm     VARCHAR(255)  NULL,
  UserID   INTEGER       NULL,
  ChgDate  TIMESTAMP(0)  NULL
);
CREATE INDEX IF NOT EXISTS zakdophdr_zak ON ZakDopHdr (ZakCode);

CREATE TABLE IF NOT EXISTS ZakByCont (
  ZakCode INTEGER NOT NULL,
  CntCode INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS zakbycont_zak ON ZakByCont (ZakCode);
CREATE INDEX IF NOT EXISTS zakbycont_cnt ON ZakByCont (CntCode);

-- Links between rows of two tables; table ids are written in lower case.
CREATE TABLE IF NOT EXISTS TblToTbl (
  SrcTbl VARCHAR(30) NOT NULL,
  SrcId  INTEGER     NOT NULL,
  DstTbl VARCHAR(30) NOT NULL,
  DstId  INTEGER     NOT NULL
);
CREATE INDEX IF NOT EXISTS tbltotbl_src ON TblToTbl (SrcTbl, SrcId);
CREATE INDEX IF NOT EXISTS tbltotbl_dst ON TblToTbl (DstTbl, DstId);

CREATE INDEX IF NOT EXISTS plp_cntcode ON plp (CntCode);
