DROP TRIGGER IF EXISTS billrefs_lower_tbl_id ON BillRefs;
CREATE TRIGGER billrefs_lower_tbl_id BEFORE INSERT OR UPDATE OF Tbl_Id ON BillRefs
  FOR EACH ROW EXECUTE FUNCTION BillRefsLowerTblId();
