CREATE OR REPLACE FUNCTION AmbUserGroupCode() RETURNS INTEGER
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  RETURN (
    SELECT g.UsrCode
      FROM (SELECT gr.rolname FROM pg_auth_members m
              JOIN pg_roles gr ON gr.oid = m.roleid
              JOIN pg_roles r ON r.oid = m.member
             WHERE r.rolname = session_user AND gr.rolname NOT IN ('amb_user', 'amb_admin', 'amb_definer')
               AND gr.rolname NOT LIKE 'pg\_%'
             ORDER BY gr.rolname LIMIT 1) first_role
      JOIN UsrList g ON upper(g.UsrName) = upper(first_role.rolname::text COLLATE "default")
     WHERE NOT EXISTS (SELECT 1 FROM UsrList u
                        WHERE upper(u.UsrName) = upper(session_user::text COLLATE "default") AND COALESCE(u.IsGrp, 0) <> 0)
     ORDER BY g.UsrCode LIMIT 1);
END
$$;
