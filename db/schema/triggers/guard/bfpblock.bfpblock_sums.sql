DROP TRIGGER IF EXISTS bfpblock_sums ON bfpblock;
CREATE TRIGGER bfpblock_sums BEFORE INSERT OR UPDATE ON bfpblock FOR EACH ROW EXECUTE FUNCTION bfpblock_sums();
