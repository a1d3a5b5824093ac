DROP TRIGGER IF EXISTS agrtype_key_fill ON AgrType;
CREATE TRIGGER agrtype_key_fill BEFORE INSERT ON AgrType FOR EACH ROW EXECUTE FUNCTION agrtype_key_fill();
