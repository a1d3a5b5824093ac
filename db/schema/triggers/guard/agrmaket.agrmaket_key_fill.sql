DROP TRIGGER IF EXISTS agrmaket_key_fill ON AgrMaket;
CREATE TRIGGER agrmaket_key_fill BEFORE INSERT ON AgrMaket FOR EACH ROW EXECUTE FUNCTION agrmaket_key_fill();
