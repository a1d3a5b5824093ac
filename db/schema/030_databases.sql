-- The server's databases, as the reference of databases lists them.
CREATE OR REPLACE VIEW AmbDatabases AS
  SELECT oid::integer AS dbid, datname::varchar(128) AS name
  FROM pg_database
  WHERE datallowconn AND NOT datistemplate;
GRANT SELECT ON AmbDatabases TO PUBLIC;
