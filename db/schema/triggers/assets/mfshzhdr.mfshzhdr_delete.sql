DROP TRIGGER IF EXISTS mfshzhdr_delete ON MfShzHdr;
CREATE TRIGGER mfshzhdr_delete BEFORE DELETE ON MfShzHdr FOR EACH ROW EXECUTE FUNCTION mf_shz_doc_delete();
