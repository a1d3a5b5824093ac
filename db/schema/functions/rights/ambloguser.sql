-- The logs: clerks add rows and read them; the user of a row is the session's, whatever the
-- client sends. Arguments: pairs of a column and 'name' or 'code'.
CREATE OR REPLACE FUNCTION AmbLogUser() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v JSONB := '{}';
  i INTEGER := 0;
BEGIN
  IF AmbIsAdmin() THEN RETURN NEW; END IF;
  WHILE i + 1 < TG_NARGS LOOP
    v := v || jsonb_build_object(TG_ARGV[i], CASE TG_ARGV[i + 1] WHEN 'code' THEN to_jsonb(AmbUserCode())
                                                                 ELSE to_jsonb(session_user::text) END);
    i := i + 2;
  END LOOP;
  NEW := jsonb_populate_record(NEW, v);
  RETURN NEW;
END
$$;
