DROP TRIGGER IF EXISTS bfplsn_touch_block ON bfplsn;
CREATE TRIGGER bfplsn_touch_block AFTER INSERT OR UPDATE OR DELETE ON bfplsn FOR EACH ROW EXECUTE FUNCTION bfpline_touch_block();
