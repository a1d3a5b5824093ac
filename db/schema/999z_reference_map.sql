-- The map of the references' rights keeps its three columns: a database that met a passing
-- form of it with a fourth loses that form, and the map's file makes it again.
DO $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_proc WHERE proname = 'ambreferencerightmap' AND pronamespace = 'public'::regnamespace
                AND cardinality(proallargtypes) = 4) THEN
    DROP FUNCTION AmbReferenceRightMap();
  END IF;
END
$$;
