-- The authors of rows a session removed, for that session only: a row it puts back exactly as it
-- was (a document window's "Нет" takes back what its pages stored) keeps the author it had. Only
-- the server's own triggers write it, so no clerk names an author here.
CREATE UNLOGGED TABLE IF NOT EXISTS AmbRemovedAuthor (
  Pid     INTEGER NOT NULL,
  Started TIMESTAMPTZ NOT NULL,
  Rel     OID NOT NULL,
  RowData JSONB NOT NULL,
  UserId  INTEGER
);
CREATE INDEX IF NOT EXISTS AmbRemovedAuthor_Pid ON AmbRemovedAuthor (Pid, Rel);
REVOKE ALL ON AmbRemovedAuthor FROM PUBLIC, amb_user;
GRANT SELECT, INSERT, DELETE ON AmbRemovedAuthor TO amb_definer;
