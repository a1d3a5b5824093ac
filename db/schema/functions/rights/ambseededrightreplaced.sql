-- Seeded under keys far past those of the programs' trees; a right a site or a program's set-up
-- defines under the same name later takes the seed's place, with the values given to it.
CREATE OR REPLACE FUNCTION AmbSeededRightReplaced() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v_seed INTEGER;
BEGIN
  SELECT d.rkey INTO v_seed FROM DefRights d
   WHERE d.rkey >= 2000000000 AND d.rkey <> NEW.rkey AND COALESCE(d.path, '') = COALESCE(NEW.path, '') AND d.name = NEW.name;
  IF FOUND THEN
    UPDATE UsrRights SET defcode = NEW.rkey WHERE defcode = v_seed;
    DELETE FROM DefRights WHERE rkey = v_seed;
  END IF;
  RETURN NEW;
END
$$;
