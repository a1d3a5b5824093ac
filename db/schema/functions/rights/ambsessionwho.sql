-- Whom the kept answers of a session are for: its login's role, name and group roles, so that an
-- answer kept for a login is not taken once the login is made again or its groups change. One
-- expression, so that the checks' queries take it in.
CREATE OR REPLACE FUNCTION AmbSessionWho() RETURNS TEXT
LANGUAGE sql STABLE AS $$
  SELECT pg_catalog.to_regrole(pg_catalog.quote_ident(session_user))::oid::text || ':' || session_user || ':' ||
         COALESCE((SELECT pg_catalog.string_agg(m.roleid::text, ',' ORDER BY m.roleid) FROM pg_catalog.pg_auth_members m
                    WHERE m.member = pg_catalog.to_regrole(pg_catalog.quote_ident(session_user))), '')
$$;
