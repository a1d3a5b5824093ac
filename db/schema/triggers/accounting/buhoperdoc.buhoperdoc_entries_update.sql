DROP TRIGGER IF EXISTS buhoperdoc_entries_update ON BuhOperDoc;
CREATE TRIGGER buhoperdoc_entries_update AFTER UPDATE ON BuhOperDoc
  FOR EACH ROW WHEN (OLD.* IS DISTINCT FROM NEW.*) EXECUTE FUNCTION buhOperDocEntries();
