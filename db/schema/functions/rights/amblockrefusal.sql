-- Document locks.
CREATE OR REPLACE FUNCTION AmbLockRefusal(p_tblid TEXT, p_docid TEXT) RETURNS TEXT
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v_rel  REGCLASS;
  v_key  TEXT;
  v_cou  TEXT;
  v_type TEXT;
  v_centre INTEGER;
  v_found BOOLEAN;
BEGIN
  IF COALESCE(btrim(p_docid), '') = '' OR length(p_docid) > 64 OR length(COALESCE(p_tblid, '')) > 63 THEN
    RETURN 'no such document';
  END IF;
  SELECT c.oid::regclass INTO v_rel FROM pg_class c
   WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p') AND c.relname = lower(btrim(p_tblid));
  IF v_rel IS NULL THEN RETURN 'no such document table'; END IF;
  v_key := AmbKeyColumn(v_rel);
  IF v_key IS NULL THEN RETURN 'no such document table'; END IF;
  v_cou := lower(AmbCentreColumn(v_rel));
  SELECT format_type(a.atttypid, NULL) INTO v_type FROM pg_attribute a WHERE a.attrelid = v_rel AND lower(a.attname) = v_key;
  BEGIN
    EXECUTE format('SELECT true, %s FROM %s WHERE %I = $1::%s',
                   CASE WHEN v_cou IS NULL THEN 'NULL::integer' ELSE format('%I::integer', v_cou) END, v_rel, v_key, v_type)
      INTO v_found, v_centre USING btrim(p_docid);
  EXCEPTION WHEN data_exception THEN
    RETURN 'no such document';
  END;
  IF v_found IS NULL THEN RETURN 'no such document'; END IF;
  IF NOT AmbCouAllowed(v_centre) THEN RETURN 'a document of another centre'; END IF;
  IF (SELECT count(*) FROM AmbLocks l WHERE l.SPID = pg_backend_pid() AND l.LoginName = session_user::text) >= 500 THEN
    RETURN 'too many documents locked by the session';
  END IF;
  RETURN NULL;
END
$$;
