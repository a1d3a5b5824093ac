-- Locks: the holder is the session's own login, whatever the caller names.
CREATE OR REPLACE FUNCTION AmbLockHolder() RETURNS VARCHAR
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT left(session_user::text, 63)::VARCHAR;
$$;
