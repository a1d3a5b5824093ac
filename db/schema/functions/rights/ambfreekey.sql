CREATE OR REPLACE FUNCTION AmbFreeKey() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v_key  BIGINT := (to_jsonb(NEW) ->> TG_ARGV[0])::bigint;
  v_seen BOOLEAN;
  v_top  BIGINT;
BEGIN
  IF v_key IS NULL THEN RETURN NEW; END IF;
  EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I.%I WHERE %I = $1)', TG_TABLE_SCHEMA, TG_TABLE_NAME, TG_ARGV[0])
    INTO v_seen USING v_key;
  IF v_seen THEN RETURN NEW; END IF;
  v_top := AmbTopKeyIfTaken(TG_RELID, v_key);
  IF v_top IS NULL THEN RETURN NEW; END IF;
  RETURN jsonb_populate_record(NEW, jsonb_build_object(TG_ARGV[0], v_top + 1));
END
$$;
