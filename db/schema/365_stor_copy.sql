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
