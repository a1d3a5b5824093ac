-- A document another session holds locked (AmbLockDoc) keeps its lines too: no line of it is
-- added, changed or removed by another login, as the document itself is not changed. Both checks
-- ask one function who holds a document, in the programs' words.

-- The programs' words for the holder of one of the documents of a table another login holds
-- locked in a live session; none when no other holds one.
CREATE OR REPLACE FUNCTION AmbDocumentHolder(p_table TEXT, p_keys TEXT[]) RETURNS TEXT
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT format('Запись заблокирована %s(%s %s)', to_char(l.LockDate, 'DD.MM.YY HH24:MI '), l.UsrID, l.ArmID)
    FROM AmbLocks l
   WHERE lower(l.TblId) = lower(p_table) AND l.LoginName <> session_user::text
     AND lower(l.DocID) IN (SELECT lower(k) FROM unnest(p_keys) k)
     AND AmbSessionAlive(l.SPID, l.LoginTime)
   LIMIT 1;
$$;
-- The check of lines asks it as the server's own role.
GRANT EXECUTE ON FUNCTION AmbSessionAlive(INTEGER, TIMESTAMPTZ) TO amb_definer;

-- Arguments: the centre column, the key column, 'rules' when the table's actions are checked,
-- the rule column ('' or missing where there is none), 'columns' when a rule of the table names
-- the columns a change may touch.
CREATE OR REPLACE FUNCTION AmbCheckWrites() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_any     BOOLEAN;
  v_small   BOOLEAN;
  v_cous    INTEGER[];
  v_values  TEXT[];
  v_action  TEXT;
  v_changed TEXT;
  v_centres TEXT;
  v_first   TEXT;
  v_item    TEXT;
  v_role    REGROLE;
  v_rules   BOOLEAN := TG_NARGS > 2 AND TG_ARGV[2] = 'rules';
  v_settled BOOLEAN NOT NULL := false;
  v_refusal TEXT;
  v_holder  TEXT;
  c         INTEGER;
BEGIN
  -- Administrators pass the rights (a superuser is a member of every role); a document another
  -- user holds stays his for everyone.
  IF NOT pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN
    v_action := CASE TG_OP WHEN 'INSERT' THEN 'a' WHEN 'DELETE' THEN 'd' ELSE 'c' END;
    -- The columns a change touched, its rows paired by their key: a row whose key changed
    -- touched every column.
    IF TG_OP = 'UPDATE' AND TG_NARGS > 4 AND TG_ARGV[4] = 'columns' AND TG_ARGV[1] <> '' THEN
      -- OFFSET 0: the planner would otherwise make a row's JSON again for every column.
      SELECT string_agg(DISTINCT e.key, ',' ORDER BY e.key) INTO v_changed
        FROM (SELECT to_jsonb(o) AS j FROM amb_old o OFFSET 0) o
        LEFT JOIN (SELECT to_jsonb(n) AS j FROM amb_new n OFFSET 0) n ON n.j -> TG_ARGV[1] = o.j -> TG_ARGV[1]
       CROSS JOIN LATERAL jsonb_each(o.j) e
       WHERE n.j IS NULL OR e.value IS DISTINCT FROM n.j -> e.key;
      v_action := 'c:' || lower(COALESCE(v_changed, ''));
    END IF;
    -- Up to two rows a side, their columns read by name from each row's JSON, in a statement
    -- that keeps its plan; more rows take statements of their own.
    IF TG_OP = 'INSERT' THEN
      SELECT count(*) > 0, count(*) < 2, array_agg((j ->> TG_ARGV[0])::integer), array_agg(j ->> TG_ARGV[3])
        INTO v_any, v_small, v_cous, v_values
        FROM (SELECT to_jsonb(n) AS j FROM amb_new n LIMIT 2) r;
    ELSIF TG_OP = 'DELETE' THEN
      SELECT count(*) > 0, count(*) < 2, array_agg((j ->> TG_ARGV[0])::integer), array_agg(j ->> TG_ARGV[3])
        INTO v_any, v_small, v_cous, v_values
        FROM (SELECT to_jsonb(o) AS j FROM amb_old o LIMIT 2) r;
    ELSE
      SELECT count(*) > 0, count(*) FILTER (WHERE r.Old) < 2 AND count(*) FILTER (WHERE NOT r.Old) < 2,
             array_agg((j ->> TG_ARGV[0])::integer), array_agg(DISTINCT j ->> TG_ARGV[3])
        INTO v_any, v_small, v_cous, v_values
        FROM (SELECT true AS Old, to_jsonb(o) AS j FROM (SELECT * FROM amb_old LIMIT 2) o
              UNION ALL SELECT false, to_jsonb(n) FROM (SELECT * FROM amb_new LIMIT 2) n) r;
    END IF;
    -- The answers kept for the session's centres and for the first value of the rule column.
    IF v_any AND v_small THEN
      v_item := lower(TG_TABLE_NAME) || ' ' || v_action || ' ' || COALESCE(CASE WHEN COALESCE(TG_ARGV[3], '') <> '' THEN v_values[1] END, '');
      v_role := to_regrole(quote_ident(session_user));
      SELECT max(a.Answer) FILTER (WHERE a.Item = 'centres'), max(a.Answer) FILTER (WHERE a.Item = v_item)
        INTO v_centres, v_first
        FROM AmbRightsGeneration g
        JOIN AmbRightsAnswer a ON a.Generation = g.N AND a.Item IN ('centres', v_item)
                              AND a.Who = v_role::text || ':' || session_user || ':' ||
                                          COALESCE((SELECT string_agg(m.roleid::text, ',' ORDER BY m.roleid)
                                                      FROM pg_catalog.pg_auth_members m WHERE m.member = v_role), '')
       WHERE g.Id = 1;
    END IF;
    -- No rows, nothing written.
    IF NOT v_any THEN RETURN NULL; END IF;
    IF TG_ARGV[0] = '' THEN v_cous := NULL; END IF;
    IF COALESCE(TG_ARGV[3], '') = '' THEN v_values := ARRAY[NULL::TEXT]; END IF;
    IF NOT v_small THEN
      IF TG_ARGV[0] <> '' THEN
        EXECUTE format(CASE TG_OP WHEN 'INSERT' THEN 'SELECT array_agg(DISTINCT %1$I::integer) FROM amb_new'
                                  WHEN 'DELETE' THEN 'SELECT array_agg(DISTINCT %1$I::integer) FROM amb_old'
                                  ELSE 'SELECT array_agg(DISTINCT x) FROM (SELECT %1$I::integer AS x FROM amb_old'
                                       ' UNION ALL SELECT %1$I::integer FROM amb_new) b' END, TG_ARGV[0])
          INTO v_cous;
      END IF;
      IF COALESCE(TG_ARGV[3], '') <> '' THEN
        EXECUTE format(CASE TG_OP WHEN 'INSERT' THEN 'SELECT array_agg(DISTINCT %1$I::text) FROM amb_new'
                                  WHEN 'DELETE' THEN 'SELECT array_agg(DISTINCT %1$I::text) FROM amb_old'
                                  ELSE 'SELECT array_agg(DISTINCT x) FROM (SELECT %1$I::text AS x FROM amb_old'
                                       ' UNION ALL SELECT %1$I::text FROM amb_new) b' END, TG_ARGV[3])
          INTO v_values;
      END IF;
    END IF;
    -- Settled by the kept answers: every centre among the session's, and no rule or the one
    -- value's action allowed. Anything else is worked out (and refused) by the definer.
    v_settled := v_small AND (NOT v_rules OR (cardinality(v_values) = 1 AND v_first IS NOT DISTINCT FROM 'true'));
    IF v_settled THEN
      FOREACH c IN ARRAY COALESCE(v_cous, '{}') LOOP
        CONTINUE WHEN COALESCE(c, 0) = 0;
        IF v_centres IS NULL OR NOT (v_centres = 'all' OR strpos(v_centres, ',' || c::text || ',') > 0) THEN
          v_settled := false;
          EXIT;
        END IF;
      END LOOP;
    END IF;
    IF NOT v_settled THEN
      v_refusal := AmbCheckedWrite(TG_TABLE_NAME, v_action, v_cous, v_rules, v_values);
      IF v_refusal IS NOT NULL THEN
        IF v_refusal = 'action' THEN
          RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
            DETAIL = format('permission denied: the rights do not allow this %s of table %s', lower(TG_OP), TG_TABLE_NAME);
        END IF;
        RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
          DETAIL = format('permission denied: rows of another centre of table %s are not yours to change', TG_TABLE_NAME);
      END IF;
    END IF;
  END IF;
  IF TG_OP <> 'INSERT' AND TG_ARGV[1] <> '' AND EXISTS (SELECT 1 FROM AmbLocks) THEN
    EXECUTE format('SELECT AmbDocumentHolder($1, array_agg(%I::text)) FROM amb_old', TG_ARGV[1]) INTO v_holder USING TG_TABLE_NAME;
    IF v_holder IS NOT NULL THEN
      RAISE EXCEPTION '%', v_holder USING ERRCODE = 'insufficient_privilege';
    END IF;
  END IF;
  RETURN NULL;
END
$$;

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

SELECT AmbServerRights();
