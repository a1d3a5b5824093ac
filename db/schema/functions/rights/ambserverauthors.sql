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
    EXECUTE format('DROP TRIGGER IF EXISTS AmbNoteRemovedAuthors ON %s', t.Rel);
    EXECUTE format('CREATE TRIGGER AmbNoteRemovedAuthors AFTER DELETE ON %s REFERENCING OLD TABLE AS AmbRemovedGone '
                   'FOR EACH STATEMENT EXECUTE FUNCTION AmbNoteRemovedAuthors(%L)', t.Rel, 'shuser');
  END LOOP;
  FOR t IN SELECT c.oid::regclass AS Rel
             FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attname = 'userid' AND NOT a.attisdropped
                                                 AND a.atttypid = 'integer'::regtype
            WHERE c.relnamespace = 'public'::regnamespace
              AND c.relname IN ('agrhdr', 'agrhst', 'ambbillfix', 'ambcliostbycbc', 'ambnotice', 'ambrspostbycbc', 'ambsedhdr',
                                'ambtableslink', 'bankuvedoml', 'bilgisgmp', 'buhokdp', 'buhokpd', 'buhord273', 'buhprov',
                                'buhrbslst', 'xlreporthdr', 'zakanlimcfg', 'zakcbcnozak', 'zakclaim', 'zakclaimlst',
                                'zakdophdr', 'zakhdr', 'zaklimdistr', 'zaklimit', 'zakplanhdr', 'zaktype')
  LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS AmbDocumentAuthorCode ON %s', t.Rel);
    EXECUTE format('CREATE TRIGGER AmbDocumentAuthorCode BEFORE INSERT OR UPDATE OF UserId ON %s FOR EACH ROW '
                   'EXECUTE FUNCTION AmbDocumentAuthorCode()', t.Rel);
    EXECUTE format('DROP TRIGGER IF EXISTS AmbNoteRemovedAuthors ON %s', t.Rel);
    EXECUTE format('CREATE TRIGGER AmbNoteRemovedAuthors AFTER DELETE ON %s REFERENCING OLD TABLE AS AmbRemovedGone '
                   'FOR EACH STATEMENT EXECUTE FUNCTION AmbNoteRemovedAuthors(%L)', t.Rel, 'userid');
  END LOOP;
END
$$;
