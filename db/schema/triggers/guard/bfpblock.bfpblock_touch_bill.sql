DROP TRIGGER IF EXISTS bfpblock_touch_bill ON bfpblock;
CREATE TRIGGER bfpblock_touch_bill AFTER INSERT OR UPDATE OR DELETE ON bfpblock FOR EACH ROW EXECUTE FUNCTION bfpblock_touch_bill();
