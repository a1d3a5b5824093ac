-- Who the session is and what its rights say, as the checks before ask it, now in functions
-- that keep their plans: every check of every statement asks them. (The functions below whose
-- statements take arguments keep one plan for any argument, rather than planning anew.)
CREATE OR REPLACE FUNCTION AmbIsAdmin() RETURNS BOOLEAN
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  RETURN COALESCE((SELECT rolsuper FROM pg_roles WHERE rolname = session_user), false)
      OR pg_has_role(session_user, 'amb_admin', 'MEMBER');
END
$$;
