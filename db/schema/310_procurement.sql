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

-- An agreement takes its breakdown lines with it, in the statement that deletes it.
CREATE OR REPLACE FUNCTION ZakDopHdrDeleteLines() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM ZakLst WHERE HdrKind = 2 AND HdrCode = OLD.Id;
  RETURN OLD;
END $$;
DROP TRIGGER IF EXISTS zakdophdr_delete_lines ON ZakDopHdr;
CREATE TRIGGER zakdophdr_delete_lines AFTER DELETE ON ZakDopHdr
  FOR EACH ROW EXECUTE FUNCTION ZakDopHdrDeleteLines();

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

-- A procurement takes its lines, agreements (with their lines) and links with it; the claims it
-- accepted are drawn up again, free for another procurement.
CREATE OR REPLACE FUNCTION ZakHdrDeleteDependents() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE ZakClaim SET Status = 1, ZakCode = NULL WHERE ZakCode = OLD.Id;
  DELETE FROM ZakLst WHERE HdrKind = 2 AND HdrCode IN (SELECT Id FROM ZakDopHdr WHERE ZakCode = OLD.Id);
  DELETE FROM ZakLst WHERE HdrKind = 1 AND HdrCode = OLD.Id;
  DELETE FROM ZakDopHdr WHERE ZakCode = OLD.Id;
  DELETE FROM ZakByCont WHERE ZakCode = OLD.Id;
  DELETE FROM TblToTbl WHERE SrcTbl = 'zakhdr' AND SrcId = OLD.Id;
  RETURN OLD;
END $$;
DROP TRIGGER IF EXISTS zakhdr_delete_dependents ON ZakHdr;
CREATE TRIGGER zakhdr_delete_dependents AFTER DELETE ON ZakHdr
  FOR EACH ROW EXECUTE FUNCTION ZakHdrDeleteDependents();

-- The contracts of procurements: the linked ones (that still exist) with all their corrections,
-- corrections of corrections included. UNION drops a pair already reached, so a chain of BOCode
-- that loops back ends there.
CREATE OR REPLACE VIEW ZakContracts AS
WITH RECURSIVE c(ZakCode, KeyCnt) AS (
  SELECT z.ZakCode, a.KeyCnt FROM ZakByCont z JOIN AmbContract a ON a.KeyCnt = z.CntCode
  UNION
  SELECT c.ZakCode, a.KeyCnt FROM c JOIN AmbContract a ON a.BOCode = c.KeyCnt
)
SELECT ZakCode, KeyCnt FROM c;

-- Payment orders paid under a procurement: executed, under one of its contracts, with the
-- procurement's code (and COSGU apart, or written after the code).
CREATE OR REPLACE VIEW ZakPaidPlp AS
SELECT c.ZakCode, p.keyplp, p.SumDoc, p.DateReg
FROM ZakContracts c
JOIN ZakHdr h ON h.Id = c.ZakCode
JOIN plp p ON p.CntCode = c.KeyCnt
WHERE COALESCE(p.FlgExec, 0) <> 0
  AND ((COALESCE(p.BCCFix, '') = COALESCE(h.Cbc, '') AND COALESCE(p.Cosgu, '') = COALESCE(h.COSGU, ''))
       OR COALESCE(p.BCCFix, '') = COALESCE(h.Cbc, '') || COALESCE(h.COSGU, ''));

-- Counts and sums of every procurement in one pass.
CREATE OR REPLACE VIEW ZakHdrSums AS
SELECT h.Id,
  COALESCE(l.LstCnt, 0) LstCnt, l.LstSumAll,
  COALESCE(d.DopCnt, 0) DopCnt, d.DopSumAll,
  b.SumPay,
  pp.SumPP, COALESCE(pp.CntPlp, 0) CntPlp,
  COALESCE(h.Cost, 0) - COALESCE(pp.SumPP, 0) SumOst
FROM ZakHdr h
LEFT JOIN (SELECT HdrCode, COUNT(Id) LstCnt, SUM(SumAll) LstSumAll FROM ZakLst WHERE HdrKind = 1 GROUP BY HdrCode) l
  ON l.HdrCode = h.Id
LEFT JOIN (SELECT ZakCode, COUNT(Id) DopCnt, SUM(SumAll) DopSumAll FROM ZakDopHdr GROUP BY ZakCode) d
  ON d.ZakCode = h.Id
LEFT JOIN (SELECT t.SrcId, SUM(bl.SumPay) SumPay FROM TblToTbl t JOIN bill bl ON bl.keybill = t.DstId
           WHERE t.SrcTbl = 'zakhdr' AND t.DstTbl = 'bill' GROUP BY t.SrcId) b
  ON b.SrcId = h.Id
LEFT JOIN (SELECT ZakCode, SUM(SumDoc) SumPP, COUNT(DateReg) CntPlp FROM ZakPaidPlp GROUP BY ZakCode) pp
  ON pp.ZakCode = h.Id;
