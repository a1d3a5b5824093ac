-- The version table and the suite's group roles.
CREATE TABLE IF NOT EXISTS AmbSchemaVersion (
  Script    VARCHAR(128) NOT NULL PRIMARY KEY,
  AppliedAt TIMESTAMP(3) NOT NULL DEFAULT LOCALTIMESTAMP,
  AppliedBy VARCHAR(128) NOT NULL DEFAULT session_user
);

-- amb_user: every login of the suite; amb_admin: the suite's administrators.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'amb_user') THEN
    CREATE ROLE amb_user NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'amb_admin') THEN
    CREATE ROLE amb_admin NOLOGIN;
  END IF;
END
$$;
GRANT amb_user TO amb_admin;

GRANT USAGE ON SCHEMA public TO amb_user;
GRANT SELECT ON AmbSchemaVersion TO amb_user;
ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO amb_user;
ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO amb_user;
ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT EXECUTE ON FUNCTIONS TO amb_user;
