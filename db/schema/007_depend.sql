-- The dependency catalogue: one row per place where a reference's key is stored. SrcTbl and
-- SrcCol name the reference's table and key column, DstTbl and DstCol the dependent table and
-- the column holding the key, DstWhere an extra condition on the dependent table (may be
-- empty). The programs only read it; administrators fill it.
CREATE TABLE IF NOT EXISTS AmbDepend (
  SrcTbl   VARCHAR(128) NOT NULL,
  SrcCol   VARCHAR(128) NOT NULL,
  DstTbl   VARCHAR(128) NOT NULL,
  DstCol   VARCHAR(128) NOT NULL,
  DstWhere VARCHAR(1000) NULL
);
-- The reference windows look rows up by table and key column, ignoring case.
CREATE INDEX IF NOT EXISTS AmbDepend_Src ON AmbDepend (upper(SrcTbl), upper(SrcCol));

REVOKE INSERT, UPDATE, DELETE ON AmbDepend FROM amb_user;
GRANT SELECT ON AmbDepend TO amb_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON AmbDepend TO amb_admin;

-- Employees' keys are held by the user list.
INSERT INTO AmbDepend (SrcTbl, SrcCol, DstTbl, DstCol, DstWhere)
SELECT 'Employee', 'keyemp', 'UsrList', 'EmpCode', NULL
WHERE NOT EXISTS (SELECT 1 FROM AmbDepend WHERE upper(SrcTbl) = 'EMPLOYEE' AND upper(DstTbl) = 'USRLIST');
