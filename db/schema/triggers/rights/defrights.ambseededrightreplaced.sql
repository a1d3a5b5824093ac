DROP TRIGGER IF EXISTS AmbSeededRightReplaced ON DefRights;
CREATE TRIGGER AmbSeededRightReplaced BEFORE INSERT ON DefRights FOR EACH ROW EXECUTE FUNCTION AmbSeededRightReplaced();
