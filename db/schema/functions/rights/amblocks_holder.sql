CREATE OR REPLACE FUNCTION AmbLocks_Holder() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  NEW.UsrID := AmbLockHolder();
  NEW.LoginName := session_user;
  RETURN NEW;
END
$$;
