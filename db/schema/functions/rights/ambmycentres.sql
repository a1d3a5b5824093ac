-- The one function the read policies ask, once a statement for each table they guard (as an
-- uncorrelated subquery): the session's centres, NULL when it sees every centre. The server's
-- own definer functions see every row, as their checks need. (Plain SQL, so that the policies
-- call the definer function above directly.)
CREATE OR REPLACE FUNCTION AmbMyCentres() RETURNS INTEGER[]
LANGUAGE sql VOLATILE AS $$
  SELECT CASE WHEN current_user = 'amb_definer' THEN NULL ELSE public.AmbKeptCentres() END
$$;
