-- Any change of users, rights or centres makes the kept answers stale.
DO $$
DECLARE
  t TEXT;
BEGIN
  FOREACH t IN ARRAY ARRAY['usrlist', 'usrrights', 'defrights', 'couhdrrights', 'coulstrights', 'clrregion'] LOOP
    CONTINUE WHEN to_regclass(t) IS NULL;
    EXECUTE format('DROP TRIGGER IF EXISTS AmbRightsChanged ON %I', t);
    EXECUTE format('CREATE TRIGGER AmbRightsChanged AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %I'
                   ' FOR EACH STATEMENT EXECUTE FUNCTION AmbRightsChanged()', t);
  END LOOP;
END
$$;
