-- The programs' action rights checked by the server: under which right of which program a
-- document table's rows are added, changed and deleted. One table of rules for every program;
-- a write passes when one rule of the table for the row allows it (every program that writes
-- the table is a way the clerk could have taken), and a right the database lacks allows
-- everything, as in the programs. The centre check of the rows of a centre moves to the same
-- shape: once a statement over the rows it wrote, rather than once a row.

-- What a check worked out for a session is kept until the rights change, so that a save does
-- not look the user, his group, centres and rights up again: the generation below grows with
-- every write of the tables the answers come from, in the writer's own transaction, and an
-- answer counts only for the generation it was worked out in and for the login and the roles it
-- belongs to as the server itself reports them. Only the definer functions write either table,
-- so nothing a clerk sets or writes decides a check.
CREATE TABLE IF NOT EXISTS AmbRightsGeneration (Id INTEGER PRIMARY KEY CHECK (Id = 1), N BIGINT NOT NULL);
INSERT INTO AmbRightsGeneration (Id, N) VALUES (1, 1) ON CONFLICT DO NOTHING;
CREATE UNLOGGED TABLE IF NOT EXISTS AmbRightsAnswer (
  Who        TEXT NOT NULL,
  Generation BIGINT NOT NULL,
  Item       TEXT NOT NULL,
  Answer     TEXT NOT NULL,
  PRIMARY KEY (Who, Generation, Item));
REVOKE ALL ON AmbRightsGeneration, AmbRightsAnswer FROM PUBLIC;
REVOKE ALL ON AmbRightsGeneration, AmbRightsAnswer FROM amb_user;
GRANT SELECT, UPDATE ON AmbRightsGeneration TO amb_definer;
GRANT SELECT, INSERT, DELETE ON AmbRightsAnswer TO amb_definer;
DROP FUNCTION IF EXISTS AmbServerRightsBase();

-- The row checks and the action test they asked, with its cache in a setting, have no users left.
DROP FUNCTION IF EXISTS AmbCheckDocument();
DROP FUNCTION IF EXISTS AmbCheckAction();
DROP FUNCTION IF EXISTS AmbActionAllowed(TEXT, TEXT, TEXT[]);
DROP FUNCTION IF EXISTS AmbActionAllowedNow(TEXT, TEXT, TEXT[]);
