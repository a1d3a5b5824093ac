DROP TRIGGER IF EXISTS agrdoc_key_fill ON AgrDoc;
CREATE TRIGGER agrdoc_key_fill BEFORE INSERT ON AgrDoc FOR EACH ROW EXECUTE FUNCTION agrdoc_key_fill();
