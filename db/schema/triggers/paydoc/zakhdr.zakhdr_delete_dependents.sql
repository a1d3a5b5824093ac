DROP TRIGGER IF EXISTS zakhdr_delete_dependents ON ZakHdr;
CREATE TRIGGER zakhdr_delete_dependents AFTER DELETE ON ZakHdr
  FOR EACH ROW EXECUTE FUNCTION ZakHdrDeleteDependents();
