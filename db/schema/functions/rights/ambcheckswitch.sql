-- A switch right (arguments: path, name, and 'missing' when a database without the right
-- leaves the change open, as the programs do); a row or a statement trigger.
CREATE OR REPLACE FUNCTION AmbCheckSwitch() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  IF NOT AmbRightOn(TG_ARGV[0], TG_ARGV[1], TG_NARGS > 2 AND TG_ARGV[2] = 'missing') THEN
    RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
      DETAIL = format('permission denied: table %s needs the right "%s"', TG_TABLE_NAME, TG_ARGV[1]);
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
