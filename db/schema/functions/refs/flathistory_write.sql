-- The history trigger again: databases whose individuals' script ran before an empty text over
-- a NULL stopped counting as a change get the same function as new ones.
CREATE OR REPLACE FUNCTION FlatHistory_Write() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
  o JSONB := to_jsonb(OLD);
  n JSONB := to_jsonb(NEW);
  c TEXT;
  changed BOOLEAN := false;
  usr INTEGER;
BEGIN
  FOREACH c IN ARRAY ARRAY['numcnt', 'fio', 'family', 'name', 'patronymic', 'address', 'passport', 'phone'] LOOP
    -- An empty text written over a NULL is no change.
    IF COALESCE(o ->> c, '') IS DISTINCT FROM COALESCE(n ->> c, '') THEN
      changed := true;
    END IF;
  END LOOP;
  IF NOT changed THEN
    RETURN NULL;
  END IF;
  SELECT u.UsrCode INTO usr FROM UsrList u
   WHERE upper(u.UsrName) = upper(session_user::text) AND COALESCE(u.Del, 0) = 0
   ORDER BY u.UsrCode LIMIT 1;
  IF usr IS NULL THEN
    SELECT CASE WHEN r.oid::bigint <= 2147483647 THEN r.oid::bigint::integer END INTO usr
      FROM pg_roles r WHERE r.rolname = session_user;
  END IF;
  INSERT INTO FlatHistory (KeyCnt, NumCnt, FIO, Family, Name, Patronymic, Address, Passport, Phone, DateChange, UserId)
  VALUES (NEW.keycnt, n ->> 'numcnt', n ->> 'fio', n ->> 'family', n ->> 'name', n ->> 'patronymic',
          n ->> 'address', n ->> 'passport', n ->> 'phone', LOCALTIMESTAMP, usr);
  RETURN NULL;
END $$;
REVOKE ALL ON FUNCTION FlatHistory_Write() FROM PUBLIC;
