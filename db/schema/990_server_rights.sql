-- What the server itself enforces for the logins of the suite. A clerk can reach the server with
-- a client of his own, so every right the programs check is checked here as well: the rights
-- tables, the logs and the report definitions are written only by those allowed, rows of a
-- centre only by users with rights in that centre, settings rows only by their own session.
-- AmbServerRights() applies the catalogue-wide part; the schema upgrade runs it again after
-- every later script, so that new tables are covered too.

-- The owner of the SECURITY DEFINER functions: no login, only what those functions need.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'amb_definer') THEN
    CREATE ROLE amb_definer NOLOGIN;
  END IF;
  -- Handing a function to a role needs membership in it, except for a superuser.
  IF NOT (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) THEN
    EXECUTE format('GRANT amb_definer TO %I', current_user);
    -- A function is handed only to a role that could have made it.
    GRANT CREATE ON SCHEMA public TO amb_definer;
  END IF;
END
$$;
-- The session functions must see every session's start.
GRANT pg_read_all_stats TO amb_definer;
GRANT USAGE ON SCHEMA public TO amb_definer;

-- A login name holds 63 bytes. (The holder trigger below reads the lock's column: it is made
-- again after the change.)
DROP TRIGGER IF EXISTS AmbLocks_Holder ON AmbLocks;
ALTER TABLE UsrList ALTER COLUMN UsrName TYPE VARCHAR(63);
ALTER TABLE AmbLocks ALTER COLUMN UsrID TYPE VARCHAR(63);

-- ---------------------------------------------------------------------------------------------
-- Settings kept in the database. A file's registration row belongs to the login that made it;
-- a session writes the keys of its own files and of the shared sections only. Keys that decide
-- what a workstation runs or where it connects are never stored.
ALTER TABLE AmbSqlIniFile ADD COLUMN IF NOT EXISTS Owner VARCHAR(63) NULL DEFAULT session_user;
DROP INDEX IF EXISTS AmbSqlIniFile_File;
CREATE UNIQUE INDEX IF NOT EXISTS AmbSqlIniFile_OwnFile ON AmbSqlIniFile (Section, Ident, Owner) WHERE Kind = 0;

ALTER TABLE AmbSqlIniFile ENABLE ROW LEVEL SECURITY;
ALTER TABLE AmbMessages ENABLE ROW LEVEL SECURITY;

-- A listener registers and removes only its own registration.
ALTER TABLE AmbMessageWait ENABLE ROW LEVEL SECURITY;
ALTER TABLE PlMessages ENABLE ROW LEVEL SECURITY;

-- What the definer functions touch.
GRANT SELECT, INSERT, UPDATE, DELETE ON AmbLocks, AmbProcInfo TO amb_definer;
GRANT SELECT, INSERT ON FlatHistory TO amb_definer;
GRANT SELECT, DELETE ON AmbTablesLink TO amb_definer;
GRANT SELECT ON pay, UsrList, CouHdrRights, CouLstRights, UsrRights, DefRights, ClrRegion TO amb_definer;
GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO amb_definer;
