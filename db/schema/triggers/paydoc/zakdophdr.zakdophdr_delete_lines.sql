DROP TRIGGER IF EXISTS zakdophdr_delete_lines ON ZakDopHdr;
CREATE TRIGGER zakdophdr_delete_lines AFTER DELETE ON ZakDopHdr
  FOR EACH ROW EXECUTE FUNCTION ZakDopHdrDeleteLines();
