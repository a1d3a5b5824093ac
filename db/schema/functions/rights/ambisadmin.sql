-- The programs' action rights checked by the server: under which right of which program a
-- document table's rows are added, changed and deleted. One table of rules for every program;
-- a write passes when one rule of the table for the row allows it (every program that writes
-- the table is a way the clerk could have taken), and a right the database lacks allows
-- everything, as in the programs. The centre check of the rows of a centre moves to the same
-- shape: once a statement over the rows it wrote, rather than once a row.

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
