-- The server's databases, as the reference of databases lists them.
CREATE OR REPLACE VIEW AmbDatabases AS
  SELECT oid::integer AS dbid, datname::varchar(128) AS name
  FROM pg_database
  WHERE datallowconn AND NOT datistemplate;
-- The databases are listed with the rights of the one who lists them.
ALTER VIEW AmbDatabases SET (security_invoker = true);
REVOKE ALL ON AmbDatabases FROM PUBLIC, amb_user;
GRANT SELECT ON AmbDatabases TO PUBLIC;
-- A view is only read: the administrators' rights on new tables are not for it.
REVOKE ALL ON AmbDatabases FROM amb_admin;
