CREATE OR REPLACE FUNCTION AmbServerAuthors() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  t RECORD;
BEGIN
  FOR t IN SELECT c.oid::regclass AS Rel, COALESCE(NULLIF(a.atttypmod, -1) - 4, 63) AS Width
             FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attname = 'shuser' AND NOT a.attisdropped
            WHERE c.relnamespace = 'public'::regnamespace
              AND c.relname IN ('plp', 'plt', 'bankhorder', 'bankdorder', 'kassorder', 'rspdoc', 'rspcard', 'stordoc')
  LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS AmbDocumentAuthor ON %s', t.Rel);
    EXECUTE format('CREATE TRIGGER AmbDocumentAuthor BEFORE INSERT ON %s FOR EACH ROW EXECUTE FUNCTION AmbDocumentAuthor(%L, %L)',
                   t.Rel, t.Width, CASE WHEN t.Rel = 'bankhorder'::regclass THEN 'short' ELSE 'login' END);
  END LOOP;
END
$$;
