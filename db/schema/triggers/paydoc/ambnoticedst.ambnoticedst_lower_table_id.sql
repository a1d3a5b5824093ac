DROP TRIGGER IF EXISTS ambnoticedst_lower_table_id ON AmbNoticeDst;
CREATE TRIGGER ambnoticedst_lower_table_id BEFORE INSERT OR UPDATE OF Table_Id ON AmbNoticeDst
  FOR EACH ROW EXECUTE FUNCTION AmbLowerNoticeTableId();
