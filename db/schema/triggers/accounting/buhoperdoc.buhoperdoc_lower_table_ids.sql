DROP TRIGGER IF EXISTS buhoperdoc_lower_table_ids ON BuhOperDoc;
CREATE TRIGGER buhoperdoc_lower_table_ids BEFORE INSERT OR UPDATE OF Table_Id, HTable_Id ON BuhOperDoc
  FOR EACH ROW EXECUTE FUNCTION AmbLowerTableIds();
