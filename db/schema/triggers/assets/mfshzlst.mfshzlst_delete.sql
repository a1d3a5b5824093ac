DROP TRIGGER IF EXISTS mfshzlst_delete ON MfShzLst;
CREATE TRIGGER mfshzlst_delete BEFORE DELETE ON MfShzLst FOR EACH ROW EXECUTE FUNCTION mf_shz_line_delete();
