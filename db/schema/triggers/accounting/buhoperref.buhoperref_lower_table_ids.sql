DROP TRIGGER IF EXISTS buhoperref_lower_table_ids ON buhoperref;
CREATE TRIGGER buhoperref_lower_table_ids BEFORE INSERT OR UPDATE OF Table_Id, DTable_Id ON buhoperref
  FOR EACH ROW EXECUTE FUNCTION AmbLowerOperRefTableIds();
