-- Demo rows of the embedded default database; later scripts' demo rows are added here.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'admin') THEN
    CREATE ROLE admin LOGIN;
  END IF;
END
$$;
GRANT amb_admin TO admin;
