-- The exported tables stamp each row's version and log each deletion for the main office.
DO $$
DECLARE t TEXT; k TEXT; n TEXT;
BEGIN
  FOR t, k, n IN VALUES ('engobj', 'objkey', 'EngObj'), ('engsrb', 'srbkey', 'EngSrb'), ('agrhdr', 'agrkey', 'AgrHdr') LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS %I ON %I', t || '_rowversion', t);
    EXECUTE format('CREATE TRIGGER %I BEFORE INSERT OR UPDATE ON %I FOR EACH ROW EXECUTE FUNCTION AmbRowVersion()',
                   t || '_rowversion', t);
    EXECUTE format('DROP TRIGGER IF EXISTS %I ON %I', t || '_dellog', t);
    EXECUTE format('CREATE TRIGGER %I AFTER DELETE ON %I FOR EACH ROW EXECUTE FUNCTION AmbLogDeletion(%L, %L)',
                   t || '_dellog', t, k, n);
  END LOOP;
END $$;
