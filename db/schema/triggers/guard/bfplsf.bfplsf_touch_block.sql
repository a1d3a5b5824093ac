DROP TRIGGER IF EXISTS bfplsf_touch_block ON bfplsf;
CREATE TRIGGER bfplsf_touch_block AFTER INSERT OR UPDATE OR DELETE ON bfplsf FOR EACH ROW EXECUTE FUNCTION bfpline_touch_block();
