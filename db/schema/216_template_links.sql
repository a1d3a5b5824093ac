-- Links of reference rows to operation templates and posting accounts. One row per link; the
-- table keeps no uniqueness of its own (two links of one direction may exist, the later read wins).
CREATE TABLE IF NOT EXISTS buhoperref (
  Code      INTEGER      NULL,
  Plan_Id   VARCHAR(8)   NULL,
  FlgDir    INTEGER      NULL DEFAULT 0,
  Ref_Id    INTEGER      NULL,
  Table_Id  VARCHAR(60)  NULL,
  DRef_Id   INTEGER      NULL DEFAULT 0,
  DTable_Id VARCHAR(60)  NULL DEFAULT '',
  Account   VARCHAR(30)  COLLATE "C" NULL
);
CREATE INDEX IF NOT EXISTS buhoperref_ref ON buhoperref (Table_Id, Ref_Id, Plan_Id);
CREATE INDEX IF NOT EXISTS buhoperref_dref ON buhoperref (DTable_Id, DRef_Id);
