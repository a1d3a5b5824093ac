-- The check of a statement over lines (arguments: the line's document key over its row l, the kind column
-- and value or empty, the document table, its key column and type, its centre column or empty,
-- 'rules' when the document has action rules, and their row column or empty). It reads the
-- documents whatever the session sees of them, so that it runs as the server's own. A document
-- another login holds keeps its lines, for the suite's administrators too.
CREATE OR REPLACE FUNCTION AmbCheckLines() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  a_col   TEXT := TG_ARGV[0];
  a_hdr   TEXT := TG_ARGV[3];
  a_key   TEXT := TG_ARGV[4];
  a_type  TEXT := TG_ARGV[5];
  a_cou   TEXT := TG_ARGV[6];
  a_rules BOOLEAN := TG_ARGV[7] = 'rules';
  a_rule  TEXT := TG_ARGV[8];
  v_kind  TEXT := CASE WHEN TG_ARGV[1] <> '' THEN format(' WHERE %I::text = %L', TG_ARGV[1], TG_ARGV[2]) ELSE '' END;
  v_new   TEXT[];
  v_keys  TEXT[];
  v_cous  INTEGER[];
  v_values TEXT[];
  v_fresh BOOLEAN;
  v_missing BIGINT;
  v_refusal TEXT;
  v_holder TEXT;
BEGIN
  IF TG_OP <> 'DELETE' THEN
    EXECUTE format('SELECT array_agg(DISTINCT (%s)::text) FROM amb_new l%s', a_col, v_kind) INTO v_new;
  END IF;
  IF TG_OP <> 'INSERT' THEN
    EXECUTE format('SELECT array_agg(DISTINCT (%s)::text) FROM amb_old l%s', a_col, v_kind) INTO v_keys;
  END IF;
  v_new := array_remove(COALESCE(v_new, '{}'), NULL);
  v_keys := array_remove(COALESCE(v_keys, '{}'), NULL) || v_new;
  IF cardinality(v_keys) = 0 THEN RETURN NULL; END IF;
  -- The site's superusers (its maintenance) are not held, as no row security holds them.
  IF EXISTS (SELECT 1 FROM AmbLocks) AND NOT (SELECT r.rolsuper FROM pg_roles r WHERE r.rolname = session_user) THEN
    v_holder := AmbDocumentHolder(a_hdr, v_keys);
    IF v_holder IS NOT NULL THEN
      RAISE EXCEPTION '%', v_holder USING ERRCODE = 'insufficient_privilege';
    END IF;
  END IF;
  IF pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN RETURN NULL; END IF;
  EXECUTE format('SELECT array_agg(DISTINCT %s), array_agg(DISTINCT %s), bool_and(h.xmin::text = $2),'
                 ' (SELECT count(*) FROM unnest($3::%3$s[]) k WHERE NOT EXISTS (SELECT 1 FROM %4$I d WHERE d.%5$I = k))'
                 '  FROM %4$I h WHERE h.%5$I = ANY ($1::%3$s[])',
                 CASE WHEN a_cou <> '' THEN format('h.%I::integer', a_cou) ELSE 'NULL::integer' END,
                 CASE WHEN a_rule <> '' THEN format('h.%I::text', a_rule) ELSE 'NULL::text' END,
                 a_type, a_hdr, a_key)
    INTO v_cous, v_values, v_fresh, v_missing
    USING v_keys, (pg_current_xact_id()::text::bigint % 4294967296)::text, v_new;
  -- A new line of no document is no one's to add.
  IF v_missing > 0 THEN
    RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
      DETAIL = format('permission denied: table %s has no document of the line added to table %s', a_hdr, TG_TABLE_NAME);
  END IF;
  IF v_cous IS NULL AND v_values IS NULL THEN RETURN NULL; END IF;
  v_values := COALESCE(v_values, ARRAY[NULL::TEXT]);
  v_refusal := AmbCheckedWrite(a_hdr, 'c', v_cous, a_rules, v_values);
  IF v_refusal = 'action' AND TG_OP = 'DELETE' THEN
    v_refusal := AmbCheckedWrite(a_hdr, 'd', v_cous, a_rules, v_values);
  END IF;
  IF v_refusal = 'action' AND v_fresh THEN
    v_refusal := AmbCheckedWrite(a_hdr, 'a', v_cous, a_rules, v_values);
  END IF;
  IF v_refusal IS NOT NULL THEN
    RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
      DETAIL = format('permission denied: %s of table %s do not allow this %s of table %s',
                      CASE WHEN v_refusal = 'action' THEN 'the rights' ELSE 'the documents'' centres' END,
                      a_hdr, lower(TG_OP), TG_TABLE_NAME);
  END IF;
  RETURN NULL;
END
$$;
