-- Least privilege for clerks. A table made from now on is only read by them until a check
-- guards its writes; no view is written through (a view runs as its owner, who may be a
-- superuser: a write through the view of the server's databases removed a database); sequences
-- are drawn from, never set; no table is truncated by a clerk (a truncation passes no check).

ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON TABLES FROM amb_user;
ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE UPDATE ON SEQUENCES FROM amb_user;
-- The suite's administrators write every table, as they pass every check.
ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE, TRUNCATE ON TABLES TO amb_admin;
ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO amb_admin;
