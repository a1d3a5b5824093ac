-- The checks of a save, leaner: a session's first statement of every transaction weighs each
-- expression of a check anew, so a one-row write reads its rows, the login, its roles, the
-- rights' generation and the answers kept for them in one statement each, and the roles are
-- told by their keys.

CREATE OR REPLACE FUNCTION AmbCheckedWrite(p_table TEXT, p_action TEXT, p_cous INTEGER[], p_rules BOOLEAN, p_values TEXT[])
RETURNS TEXT
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  v_who     TEXT;
  v_gen     BIGINT;
  v_centres TEXT;
  v_first   TEXT;
  v_usr     INTEGER;
  v_grp     INTEGER;
  v_looked  BOOLEAN;
  v_item    TEXT;
  v_answer  TEXT;
  c         INTEGER;
  i         INTEGER;
BEGIN
  -- Nothing to check, or an administrator (a superuser is a member of every role).
  IF (NOT p_rules AND COALESCE(array_remove(array_remove(p_cous, 0), NULL) = '{}', true))
     OR pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN
    RETURN NULL;
  END IF;
  SELECT w.Who, g.N, ac.Answer, af.Answer INTO v_who, v_gen, v_centres, v_first
    FROM (SELECT s.o::text || ':' || session_user || ':' ||
                 COALESCE((SELECT string_agg(m.roleid::text, ',' ORDER BY m.roleid) FROM pg_auth_members m WHERE m.member = s.o), '') AS Who
            FROM (SELECT to_regrole(quote_ident(session_user)) AS o) s OFFSET 0) w
    CROSS JOIN AmbRightsGeneration g
    LEFT JOIN AmbRightsAnswer ac ON ac.Who = w.Who AND ac.Generation = g.N AND ac.Item = 'centres'
    LEFT JOIN AmbRightsAnswer af ON af.Who = w.Who AND af.Generation = g.N
                                AND af.Item = lower(p_table) || ' ' || p_action || ' ' || COALESCE(p_values[1], '')
   WHERE g.Id = 1;
  FOREACH c IN ARRAY COALESCE(p_cous, '{}') LOOP
    CONTINUE WHEN COALESCE(c, 0) = 0;
    IF v_centres IS NULL THEN
      v_centres := AmbSessionCentres();
      PERFORM AmbKeepAnswer(v_who, v_gen, 'centres', v_centres);
    END IF;
    IF NOT (v_centres = 'all' OR strpos(v_centres, ',' || c::text || ',') > 0) THEN RETURN 'centre ' || c; END IF;
  END LOOP;
  -- The usual save: one rule value, its answer kept.
  IF NOT p_rules OR (cardinality(p_values) = 1 AND v_first = 'true') THEN RETURN NULL; END IF;
  FOR i IN 1 .. COALESCE(cardinality(p_values), 0) LOOP
    v_item := lower(p_table) || ' ' || p_action || ' ' || COALESCE(p_values[i], '');
    IF i = 1 THEN
      v_answer := v_first;
    ELSE
      SELECT a.Answer INTO v_answer FROM AmbRightsAnswer a WHERE a.Who = v_who AND a.Generation = v_gen AND a.Item = v_item;
    END IF;
    IF v_answer IS NULL THEN
      IF v_looked IS NULL THEN
        v_usr := AmbUserCode();
        v_grp := AmbUserGroupCode();
        v_looked := true;
      END IF;
      v_answer := AmbTableActionAllowed(p_table, p_action, p_values[i], v_usr, v_grp)::text;
      PERFORM AmbKeepAnswer(v_who, v_gen, v_item, v_answer);
    END IF;
    IF v_answer <> 'true' THEN RETURN 'action'; END IF;
  END LOOP;
  RETURN NULL;
END
$$;

-- Made afresh, whatever result type an earlier upgrade left it with: only AmbMyCentres calls it,
-- by name, when a policy asks.
DROP FUNCTION IF EXISTS AmbKeptCentres();
CREATE FUNCTION AmbKeptCentres() RETURNS INTEGER[]
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  v_who     TEXT;
  v_gen     BIGINT;
  v_centres TEXT;
BEGIN
  IF pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN RETURN NULL; END IF;
  SELECT w.Who, g.N, a.Answer INTO v_who, v_gen, v_centres
    FROM (SELECT s.o::text || ':' || session_user || ':' ||
                 COALESCE((SELECT string_agg(m.roleid::text, ',' ORDER BY m.roleid) FROM pg_auth_members m WHERE m.member = s.o), '') AS Who
            FROM (SELECT to_regrole(quote_ident(session_user)) AS o) s OFFSET 0) w
    CROSS JOIN AmbRightsGeneration g
    LEFT JOIN AmbRightsAnswer a ON a.Who = w.Who AND a.Generation = g.N AND a.Item = 'centres'
   WHERE g.Id = 1;
  IF v_centres IS NULL THEN
    v_centres := AmbSessionCentres();
    PERFORM AmbKeepAnswer(v_who, v_gen, 'centres', v_centres);
  END IF;
  RETURN CASE WHEN v_centres = 'all' THEN NULL
              ELSE COALESCE(string_to_array(NULLIF(btrim(v_centres, ','), ''), ',')::INTEGER[], '{}') END;
END
$$;

-- Arguments: the centre column, the key column, 'rules' when the table's actions are checked,
-- the rule column ('' or missing where there is none).
CREATE OR REPLACE FUNCTION AmbCheckWrites() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v_any     BOOLEAN;
  v_small   BOOLEAN;
  v_cous    INTEGER[];
  v_values  TEXT[];
  v_refusal TEXT;
  v_holder  TEXT;
BEGIN
  -- Administrators pass the rights (a superuser is a member of every role); a document another
  -- user holds stays his for everyone.
  IF NOT pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN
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
    -- No rows, nothing written.
    IF NOT v_any THEN RETURN NULL; END IF;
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
    v_refusal := AmbCheckedWrite(TG_TABLE_NAME, CASE TG_OP WHEN 'INSERT' THEN 'a' WHEN 'DELETE' THEN 'd' ELSE 'c' END,
                                 CASE WHEN TG_ARGV[0] = '' THEN NULL ELSE v_cous END, TG_NARGS > 2 AND TG_ARGV[2] = 'rules',
                                 CASE WHEN COALESCE(TG_ARGV[3], '') = '' THEN ARRAY[NULL::TEXT] ELSE v_values END);
    IF v_refusal IS NOT NULL THEN
      IF v_refusal = 'action' THEN
        RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
          DETAIL = format('permission denied: the rights do not allow this %s of table %s', lower(TG_OP), TG_TABLE_NAME);
      END IF;
      RAISE EXCEPTION 'permission denied: rows of % of table % are not yours to change', v_refusal, TG_TABLE_NAME
        USING ERRCODE = 'insufficient_privilege';
    END IF;
  END IF;
  IF TG_OP <> 'INSERT' THEN
    IF TG_ARGV[1] <> '' AND EXISTS (SELECT 1 FROM AmbLocks) THEN
      EXECUTE format('SELECT l.LoginName FROM AmbLocks l'
                     ' WHERE lower(l.TblId) = lower($1) AND l.LoginName <> session_user::text'
                     '   AND lower(l.DocID) IN (SELECT lower(%I::text) FROM amb_old)'
                     '   AND AmbSessionAlive(l.SPID, l.LoginTime) LIMIT 1', TG_ARGV[1])
        INTO v_holder USING TG_TABLE_NAME;
      IF v_holder IS NOT NULL THEN
        RAISE EXCEPTION 'permission denied: the document is locked by %', v_holder USING ERRCODE = 'insufficient_privilege';
      END IF;
    END IF;
  END IF;
  RETURN NULL;
END
$$;
ALTER FUNCTION AmbCheckWrites() RESET plan_cache_mode;
