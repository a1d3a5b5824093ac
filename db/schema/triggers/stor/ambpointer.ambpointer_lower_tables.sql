DROP TRIGGER IF EXISTS ambpointer_lower_tables ON AmbPointer;
CREATE TRIGGER ambpointer_lower_tables BEFORE INSERT OR UPDATE ON AmbPointer
  FOR EACH ROW EXECUTE FUNCTION AmbPointerLowerTables();
