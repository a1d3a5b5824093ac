DROP TRIGGER IF EXISTS buhoperdoc_entries ON BuhOperDoc;
CREATE TRIGGER buhoperdoc_entries AFTER INSERT OR DELETE ON BuhOperDoc
  FOR EACH ROW EXECUTE FUNCTION buhOperDocEntries();
