DROP TRIGGER IF EXISTS buhoperdoc_self_ids ON BuhOperDoc;
CREATE TRIGGER buhoperdoc_self_ids BEFORE INSERT OR UPDATE ON BuhOperDoc
  FOR EACH ROW EXECUTE FUNCTION buhOperDocSelfIds();
