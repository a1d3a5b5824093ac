CREATE OR REPLACE FUNCTION AmbUserCode() RETURNS INTEGER
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  RETURN COALESCE(
    (SELECT u.UsrCode FROM UsrList u
      WHERE upper(u.UsrName) = upper(session_user::text COLLATE "default") AND COALESCE(u.Del, 0) = 0
      ORDER BY u.UsrCode LIMIT 1),
    (SELECT CASE WHEN r.oid::bigint <= 2147483647 THEN r.oid::bigint::integer END
       FROM pg_roles r WHERE r.rolname = session_user));
END
$$;
