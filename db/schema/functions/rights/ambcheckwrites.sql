-- Arguments: the centre column, the key column, 'rules' when the table's actions are checked,
-- the rule column ('' or missing where there is none), 'columns' when a rule of the table names
-- the columns a change may touch. Its search path is the definer functions' own: a routine both
-- call (AmbSessionWho) keeps its plan only while every caller runs it under the same path, and a
-- save that reads its row back asks the read policy's definer function in the same statement.
CREATE OR REPLACE FUNCTION AmbCheckWrites() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog, public, pg_temp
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
  v_who     TEXT;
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
      v_who := AmbSessionWho();
      SELECT max(a.Answer) FILTER (WHERE a.Item = 'centres'), max(a.Answer) FILTER (WHERE a.Item = v_item)
        INTO v_centres, v_first
        FROM AmbRightsGeneration g
        JOIN AmbRightsAnswer a ON a.Generation = g.N AND a.Item IN ('centres', v_item)
                              AND a.Who = v_who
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
  -- The subquery apart: a condition holding one is a statement of its own, started even when
  -- the test before it already failed.
  IF TG_OP <> 'INSERT' AND TG_ARGV[1] <> '' THEN
    IF EXISTS (SELECT 1 FROM AmbLocks) THEN
      EXECUTE format('SELECT AmbDocumentHolder($1, array_agg(%I::text)) FROM amb_old', TG_ARGV[1]) INTO v_holder USING TG_TABLE_NAME;
      IF v_holder IS NOT NULL THEN
        RAISE EXCEPTION '%', v_holder USING ERRCODE = 'insufficient_privilege';
      END IF;
    END IF;
  END IF;
  RETURN NULL;
END
$$;
