DROP TRIGGER IF EXISTS bfplst_touch_block ON bfplst;
CREATE TRIGGER bfplst_touch_block AFTER INSERT OR UPDATE OR DELETE ON bfplst FOR EACH ROW EXECUTE FUNCTION bfpline_touch_block();
