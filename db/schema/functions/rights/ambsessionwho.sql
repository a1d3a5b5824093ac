-- Whom the kept answers of a session are for: its login's role, name and group roles, so that an
-- answer kept for a login is not taken once the login is made again or its groups change. In
-- PL/pgSQL, whose plan a session keeps across its transactions (each save is one).
CREATE OR REPLACE FUNCTION AmbSessionWho() RETURNS TEXT
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_role OID := pg_catalog.to_regrole(pg_catalog.quote_ident(session_user));
BEGIN
  RETURN v_role::text || ':' || session_user || ':' ||
         COALESCE((SELECT pg_catalog.string_agg(m.roleid::text, ',' ORDER BY m.roleid) FROM pg_catalog.pg_auth_members m
                    WHERE m.member = v_role), '');
END
$$;
