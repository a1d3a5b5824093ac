-- The one function the read policies ask, once a statement for each table they guard (as an
-- uncorrelated subquery): the session's centres, NULL when it sees every centre. The server's
-- own definer functions see every row, as their checks need. In PL/pgSQL, whose expression a
-- session plans once: a plain SQL body would be parsed again into the plan of every statement
-- that reads a guarded table, a clerk's every save among them. No path of its own: setting one
-- at each call costs more than the body, which names its operator and function by schema.
CREATE OR REPLACE FUNCTION AmbMyCentres() RETURNS INTEGER[]
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  RETURN CASE WHEN current_user OPERATOR(pg_catalog.=) 'amb_definer'::pg_catalog.name THEN NULL
              ELSE public.AmbKeptCentres() END;
END
$$;
