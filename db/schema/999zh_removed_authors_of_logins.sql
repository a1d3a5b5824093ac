-- A removed row's author is kept as it was written, a user code or a login, and in the order the
-- rows were removed, so that a session keeps only its latest. The notes are the session's own and
-- hold nothing a session needs across an upgrade.
DROP TABLE IF EXISTS AmbRemovedAuthor;
CREATE UNLOGGED TABLE AmbRemovedAuthor (
  Seq     BIGINT GENERATED ALWAYS AS IDENTITY,
  Pid     INTEGER NOT NULL,
  Started TIMESTAMPTZ NOT NULL,
  Rel     OID NOT NULL,
  RowData JSONB NOT NULL,
  Author  JSONB
);
CREATE INDEX AmbRemovedAuthor_Pid ON AmbRemovedAuthor (Pid, Rel);
CREATE INDEX AmbRemovedAuthor_Seq ON AmbRemovedAuthor (Pid, Seq);
REVOKE ALL ON AmbRemovedAuthor FROM PUBLIC, amb_user;
GRANT SELECT, INSERT, DELETE ON AmbRemovedAuthor TO amb_definer;
