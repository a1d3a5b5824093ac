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

-- Table ids are kept lower case; readers compare lower case.
CREATE OR REPLACE FUNCTION AmbLowerOperRefTableIds() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.Table_Id := lower(NEW.Table_Id);
  NEW.DTable_Id := lower(NEW.DTable_Id);
  RETURN NEW;
END $$;
DROP TRIGGER IF EXISTS buhoperref_lower_table_ids ON buhoperref;
CREATE TRIGGER buhoperref_lower_table_ids BEFORE INSERT OR UPDATE OF Table_Id, DTable_Id ON buhoperref
  FOR EACH ROW EXECUTE FUNCTION AmbLowerOperRefTableIds();
