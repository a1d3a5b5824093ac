DROP TRIGGER IF EXISTS ambnotice_lower_table_id ON AmbNotice;
CREATE TRIGGER ambnotice_lower_table_id BEFORE INSERT OR UPDATE OF Table_Id ON AmbNotice
  FOR EACH ROW EXECUTE FUNCTION AmbLowerNoticeTableId();
