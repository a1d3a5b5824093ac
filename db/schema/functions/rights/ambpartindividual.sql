-- A part of a statement line names only an individual the clerk already sees: naming one ties
-- the individual to the part's centre for good (his passport, address and phones become the
-- centre's to read), and a part's payer is changed by every user of the list of parts.
-- The individual's key a part's payer code names (a text there), none for another text.
CREATE OR REPLACE FUNCTION AmbPartIndividual(p_code TEXT) RETURNS INTEGER
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN btrim(p_code) ~ '^[0-9]{1,9}$' THEN btrim(p_code)::integer END;
$$;
