DROP TRIGGER IF EXISTS storapval_lower_table_id ON storapval;
CREATE TRIGGER storapval_lower_table_id BEFORE INSERT OR UPDATE OF Tbl_Id ON storapval
  FOR EACH ROW EXECUTE FUNCTION StorApValLowerTableId();
