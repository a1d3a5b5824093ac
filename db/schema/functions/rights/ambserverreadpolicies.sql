-- A read policy of a table with a centre asks the session's centres once a statement rather
-- than twice: a row of a centre outside the list tests false against it, and no list (every
-- centre) leaves the test unanswered, which passes the row.
CREATE OR REPLACE FUNCTION AmbServerReadPolicies() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  t RECORD;
BEGIN
  FOR t IN SELECT p.polrelid::regclass AS Tbl, lower(AmbCentreColumn(p.polrelid::regclass)) AS Col
             FROM pg_policy p
            WHERE p.polname = 'amb_centre' AND AmbCentreColumn(p.polrelid::regclass) IS NOT NULL
              AND p.polrelid NOT IN (SELECT to_regclass(n) FROM unnest(ARRAY['flat', 'flathistory']) n WHERE to_regclass(n) IS NOT NULL)
  LOOP
    EXECUTE format('ALTER POLICY amb_centre ON %s USING (COALESCE(%2$I, 0) = 0 OR COALESCE(%2$I = ANY ((SELECT AmbMyCentres())::INTEGER[]), true))',
                   t.Tbl, t.Col);
  END LOOP;
END
$$;
