-- Links between documents: a storno names the document it cancels, an accepted document the
-- one it came from. Table ids are kept lower case.
CREATE TABLE IF NOT EXISTS AmbPointer (
  TableSrc VARCHAR(30) NULL,
  DocSrc   INTEGER     NULL,
  TableDst VARCHAR(30) NULL,
  DocDst   INTEGER     NULL
);
CREATE INDEX IF NOT EXISTS ambpointer_src ON AmbPointer (DocSrc);
CREATE INDEX IF NOT EXISTS ambpointer_dst ON AmbPointer (DocDst);

CREATE OR REPLACE FUNCTION AmbPointerLowerTables() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  NEW.TableSrc := lower(NEW.TableSrc);
  NEW.TableDst := lower(NEW.TableDst);
  RETURN NEW;
END $$;
DROP TRIGGER IF EXISTS ambpointer_lower_tables ON AmbPointer;
CREATE TRIGGER ambpointer_lower_tables BEFORE INSERT OR UPDATE ON AmbPointer
  FOR EACH ROW EXECUTE FUNCTION AmbPointerLowerTables();
