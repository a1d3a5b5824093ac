-- The programs' action rights checked by the server: under which right of which program a
-- document table's rows are added, changed and deleted. One table of rules for every program;
-- a write passes when one rule of the table for the row allows it (every program that writes
-- the table is a way the clerk could have taken), and a right the database lacks allows
-- everything, as in the programs. The centre check of the rows of a centre moves to the same
-- shape: once a statement over the rows it wrote, rather than once a row.

-- Who the session is and what its rights say, as the checks before ask it, now in functions
-- that keep their plans: every check of every statement asks them. (The functions below whose
-- statements take arguments keep one plan for any argument, rather than planning anew.)
CREATE OR REPLACE FUNCTION AmbIsAdmin() RETURNS BOOLEAN
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
  RETURN COALESCE((SELECT rolsuper FROM pg_roles WHERE rolname = session_user), false)
      OR pg_has_role(session_user, 'amb_admin', 'MEMBER');
END
$$;

CREATE OR REPLACE FUNCTION AmbUserCode() RETURNS INTEGER
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  RETURN COALESCE(
    (SELECT u.UsrCode FROM UsrList u
      WHERE upper(u.UsrName) = upper(session_user::text COLLATE "default") AND COALESCE(u.Del, 0) = 0
      ORDER BY u.UsrCode LIMIT 1),
    (SELECT CASE WHEN r.oid::bigint <= 2147483647 THEN r.oid::bigint::integer END
       FROM pg_roles r WHERE r.rolname = session_user));
END
$$;

CREATE OR REPLACE FUNCTION AmbUserGroupCode() RETURNS INTEGER
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  RETURN (
    SELECT g.UsrCode
      FROM (SELECT gr.rolname FROM pg_auth_members m
              JOIN pg_roles gr ON gr.oid = m.roleid
              JOIN pg_roles r ON r.oid = m.member
             WHERE r.rolname = session_user AND gr.rolname NOT IN ('amb_user', 'amb_admin', 'amb_definer')
               AND gr.rolname NOT LIKE 'pg\_%'
             ORDER BY gr.rolname LIMIT 1) first_role
      JOIN UsrList g ON upper(g.UsrName) = upper(first_role.rolname::text COLLATE "default")
     WHERE NOT EXISTS (SELECT 1 FROM UsrList u
                        WHERE upper(u.UsrName) = upper(session_user::text COLLATE "default") AND COALESCE(u.IsGrp, 0) <> 0)
     ORDER BY g.UsrCode LIMIT 1);
END
$$;

-- The value of a right for the user and group given (AmbUserCode, AmbUserGroupCode), so that a
-- check asking several rights looks the session up once.
CREATE OR REPLACE FUNCTION AmbUserRightOf(p_path TEXT, p_name TEXT, p_usr INTEGER, p_grp INTEGER) RETURNS TEXT
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
BEGIN
  RETURN (
    SELECT COALESCE(NULLIF(rtrim(own.value), ''), grp.value, rtrim(d.defval), '')
      FROM (SELECT rkey, defval FROM DefRights
             WHERE COALESCE(path, '') = COALESCE(p_path, '') AND name = p_name ORDER BY rkey LIMIT 1) d
      LEFT JOIN LATERAL (SELECT u.value FROM UsrRights u WHERE u.defcode = d.rkey AND u.usr = p_usr
                          ORDER BY u.urkey LIMIT 1) own ON true
      LEFT JOIN LATERAL (SELECT rtrim(g.value) AS value FROM UsrRights g
                          WHERE g.defcode = d.rkey AND g.usr = p_grp AND rtrim(g.value) <> ''
                          ORDER BY g.urkey LIMIT 1) grp ON true);
END
$$;

CREATE OR REPLACE FUNCTION AmbUserRight(p_path TEXT, p_name TEXT) RETURNS TEXT
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
BEGIN
  RETURN AmbUserRightOf(p_path, p_name, AmbUserCode(), AmbUserGroupCode());
END
$$;

CREATE OR REPLACE FUNCTION AmbOwnCouOf(p_usr INTEGER, p_grp INTEGER) RETURNS INTEGER
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_branch TEXT := AmbUserRightOf('Филиал', 'Текущий', p_usr, p_grp);
  v_centre TEXT := AmbUserRightOf('ЦОУ', 'Текущий', p_usr, p_grp);
  v_cou    INTEGER;
BEGIN
  WITH names (Id, Short) AS (VALUES
    (1, 'Центральный'), (2, 'Северный'), (3, 'Южный'), (4, 'Западный'), (5, 'Восточный'), (6, 'Заречный'),
    (7, 'Нагорный'), (8, 'Приморский'), (9, 'Садовый'), (10, 'Заводской'), (11, 'Лесной'), (20, 'Город'),
    (100, 'Управление'), (101, 'Березовский'), (102, 'Васильевский'), (103, 'Горный'), (104, 'Дубравный'),
    (105, 'Еловский'), (106, 'Жуковский'), (107, 'Зеленый'), (108, 'Ивановский'), (109, 'Каменский'),
    (110, 'Луговской'), (111, 'Медведевский'), (112, 'Никольский'), (113, 'Озерный'), (114, 'Петровский'),
    (115, 'Речной'), (116, 'Сосновский'), (117, 'Троицкий'), (118, 'Ульяновский'), (119, 'Федоровский'),
    (120, 'Холмский'), (121, 'Черемховский'), (122, 'Шиловский'), (123, 'Яблоневский'))
  SELECT COALESCE((SELECT min(n.Id) FROM names n WHERE n.Id BETWEEN 100 AND 123 AND strpos(v_branch, n.Short) > 0),
                  (SELECT min(n.Id) FROM names n WHERE n.Id BETWEEN 0 AND 99 AND strpos(v_centre, n.Short) > 0))
    INTO v_cou;
  IF v_cou IS NULL AND to_regclass('clrregion') IS NOT NULL THEN v_cou := AmbOnlyRegion(); END IF;
  RETURN v_cou;
END
$$;

CREATE OR REPLACE FUNCTION AmbOwnCou() RETURNS INTEGER
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
BEGIN
  RETURN AmbOwnCouOf(AmbUserCode(), AmbUserGroupCode());
END
$$;

-- The centres whose rows the session may change: 'all', or the codes between commas. Worked out
-- afresh where asked, never kept in a setting: a setting is one a clerk may write himself.
CREATE OR REPLACE FUNCTION AmbSessionCentres() RETURNS TEXT
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_usr  INTEGER;
  v_id   INTEGER;
  v_kind INTEGER;
BEGIN
  IF AmbIsAdmin() THEN RETURN 'all'; END IF;
  v_usr := AmbUserCode();
  SELECT Id, Kind INTO v_id, v_kind FROM CouHdrRights WHERE UsrCode = v_usr ORDER BY Id LIMIT 1;
  RETURN CASE COALESCE(v_kind, 0)
           WHEN 2 THEN 'all'
           WHEN 0 THEN ',' || COALESCE(AmbOwnCouOf(v_usr, AmbUserGroupCode())::text, '') || ','
           ELSE ',' || COALESCE((SELECT string_agg(l.CouCode::text, ',') FROM CouLstRights l WHERE l.HdrCode = v_id), '') || ','
         END;
END
$$;

CREATE OR REPLACE FUNCTION AmbCouAllowed(p_cou INTEGER) RETURNS BOOLEAN
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_centres TEXT;
BEGIN
  IF COALESCE(p_cou, 0) = 0 THEN RETURN true; END IF;
  v_centres := AmbSessionCentres();
  RETURN v_centres = 'all' OR strpos(v_centres, ',' || p_cou::text || ',') > 0;
END
$$;

-- What a check worked out for a session is kept until the rights change, so that a save does
-- not look the user, his group, centres and rights up again: the generation below grows with
-- every write of the tables the answers come from, in the writer's own transaction, and an
-- answer counts only for the generation it was worked out in and for the login and the roles it
-- belongs to as the server itself reports them. Only the definer functions write either table,
-- so nothing a clerk sets or writes decides a check.
CREATE TABLE IF NOT EXISTS AmbRightsGeneration (Id INTEGER PRIMARY KEY CHECK (Id = 1), N BIGINT NOT NULL);
INSERT INTO AmbRightsGeneration (Id, N) VALUES (1, 1) ON CONFLICT DO NOTHING;
CREATE UNLOGGED TABLE IF NOT EXISTS AmbRightsAnswer (
  Who        TEXT NOT NULL,
  Generation BIGINT NOT NULL,
  Item       TEXT NOT NULL,
  Answer     TEXT NOT NULL,
  PRIMARY KEY (Who, Generation, Item));
REVOKE ALL ON AmbRightsGeneration, AmbRightsAnswer FROM PUBLIC;
REVOKE ALL ON AmbRightsGeneration, AmbRightsAnswer FROM amb_user;
GRANT SELECT, UPDATE ON AmbRightsGeneration TO amb_definer;
GRANT SELECT, INSERT, DELETE ON AmbRightsAnswer TO amb_definer;

CREATE OR REPLACE FUNCTION AmbRightsChanged() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  UPDATE AmbRightsGeneration SET N = N + 1 WHERE Id = 1;
  RETURN NULL;
END
$$;

DO $$
DECLARE
  t TEXT;
BEGIN
  FOREACH t IN ARRAY ARRAY['usrlist', 'usrrights', 'defrights', 'couhdrrights', 'coulstrights', 'clrregion'] LOOP
    CONTINUE WHEN to_regclass(t) IS NULL;
    EXECUTE format('DROP TRIGGER IF EXISTS AmbRightsChanged ON %I', t);
    EXECUTE format('CREATE TRIGGER AmbRightsChanged AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %I'
                   ' FOR EACH STATEMENT EXECUTE FUNCTION AmbRightsChanged()', t);
  END LOOP;
END
$$;

-- Keeps an answer. A write that cannot be made now (a concurrent one, a read-only transaction)
-- leaves the answer to be worked out again.
CREATE OR REPLACE FUNCTION AmbKeepAnswer(p_who TEXT, p_gen BIGINT, p_item TEXT, p_answer TEXT) RETURNS VOID
LANGUAGE plpgsql SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  IF p_who IS NULL OR p_gen IS NULL THEN RETURN; END IF;
  DELETE FROM AmbRightsAnswer WHERE Who = p_who AND Generation < p_gen;
  INSERT INTO AmbRightsAnswer (Who, Generation, Item, Answer) VALUES (p_who, p_gen, p_item, p_answer)
    ON CONFLICT DO NOTHING;
EXCEPTION
  WHEN serialization_failure OR deadlock_detected OR read_only_sql_transaction OR unique_violation THEN NULL;
END
$$;

-- What a write of the session needs, asked once a statement by the checks below: every centre
-- among p_cous ('centre N' when one is not the session's) and, with p_rules, the action on rows
-- of the table whose rule column holds each of p_values ('action' when one is not allowed).
-- NULL when the write may go on. AmbKeepAnswer runs with the rights of its caller, so only
-- this function can keep answers.
CREATE OR REPLACE FUNCTION AmbCheckedWrite(p_table TEXT, p_action TEXT, p_cous INTEGER[], p_rules BOOLEAN, p_values TEXT[])
RETURNS TEXT
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  v_oid     OID;
  v_who     TEXT;
  v_gen     BIGINT;
  v_centres TEXT;
  v_first   TEXT;
  v_usr     INTEGER;
  v_grp     INTEGER;
  v_looked  BOOLEAN := false;
  v_item    TEXT;
  v_answer  TEXT;
  c         INTEGER;
  i         INTEGER;
BEGIN
  IF NOT p_rules AND NOT EXISTS (SELECT FROM unnest(p_cous) x WHERE COALESCE(x, 0) <> 0) THEN RETURN NULL; END IF;
  -- Administrators pass (a superuser is a member of every role). Answers are kept for the
  -- login's role, its name and the roles it is a direct member of.
  IF pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN RETURN NULL; END IF;
  v_oid := to_regrole(quote_ident(session_user));
  v_who := v_oid::text || ':' || session_user || ':' ||
           COALESCE((SELECT string_agg(m.roleid::regrole::text, ',' ORDER BY m.roleid)
                       FROM pg_auth_members m WHERE m.member = v_oid), '');
  -- The generation, the centres and the first value's action at once: a save asks no more.
  v_item := lower(p_table) || ' ' || p_action || ' ' || COALESCE(p_values[1], '');
  SELECT g.N, max(a.Answer) FILTER (WHERE a.Item = 'centres'), max(a.Answer) FILTER (WHERE a.Item = v_item)
    INTO v_gen, v_centres, v_first
    FROM AmbRightsGeneration g
    LEFT JOIN AmbRightsAnswer a ON a.Who = v_who AND a.Generation = g.N AND a.Item IN ('centres', v_item)
   WHERE g.Id = 1 GROUP BY g.N;
  FOREACH c IN ARRAY COALESCE(p_cous, '{}') LOOP
    CONTINUE WHEN COALESCE(c, 0) = 0;
    IF v_centres IS NULL THEN
      v_centres := AmbSessionCentres();
      PERFORM AmbKeepAnswer(v_who, v_gen, 'centres', v_centres);
    END IF;
    IF NOT (v_centres = 'all' OR strpos(v_centres, ',' || c::text || ',') > 0) THEN RETURN 'centre ' || c; END IF;
  END LOOP;
  IF NOT p_rules THEN RETURN NULL; END IF;
  FOR i IN 1 .. COALESCE(cardinality(p_values), 0) LOOP
    v_item := lower(p_table) || ' ' || p_action || ' ' || COALESCE(p_values[i], '');
    IF i = 1 THEN
      v_answer := v_first;
    ELSE
      SELECT a.Answer INTO v_answer FROM AmbRightsAnswer a WHERE a.Who = v_who AND a.Generation = v_gen AND a.Item = v_item;
    END IF;
    IF v_answer IS NULL THEN
      IF NOT v_looked THEN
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
REVOKE ALL ON FUNCTION AmbKeepAnswer(TEXT, BIGINT, TEXT, TEXT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbKeepAnswer(TEXT, BIGINT, TEXT, TEXT) TO amb_definer;

-- Statement triggers of a check: one for each kind of write, since a trigger that sees the rows
-- it wrote fires on one kind only.
CREATE OR REPLACE FUNCTION AmbMakeStatementCheck(p_table REGCLASS, p_name TEXT, p_function TEXT, p_args TEXT[]) RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  e RECORD;
BEGIN
  FOR e IN SELECT * FROM (VALUES ('Add', 'INSERT', 'NEW TABLE AS amb_new'),
                                 ('Change', 'UPDATE', 'OLD TABLE AS amb_old NEW TABLE AS amb_new'),
                                 ('Delete', 'DELETE', 'OLD TABLE AS amb_old')) AS k (Suffix, Op, Rows)
  LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS %I ON %s', p_name || e.Suffix, p_table);
    EXECUTE format('CREATE TRIGGER %I AFTER %s ON %s REFERENCING %s FOR EACH STATEMENT EXECUTE FUNCTION %s(%s)',
                   p_name || e.Suffix, e.Op, p_table, e.Rows, p_function,
                   (SELECT string_agg(quote_literal(a), ', ') FROM unnest(p_args) a));
  END LOOP;
END
$$;

-- The rules. A rule may hold for some rows only: those whose column RowColumn holds RowValue
-- (or, with RowNot, any other value). A set right ("Просмотр;Добавление;...") allows an action
-- when it names one of the rule's names for it; a level right ("Нет доступа;Просмотр;...")
-- when it reaches the rule's level, a switch ("Нет;Да") counting "Да" as level 1. No name and
-- no level: the right never allows that action.
CREATE OR REPLACE FUNCTION AmbActionRightMap()
RETURNS TABLE (Tbl TEXT, RPath TEXT, RName TEXT, RowColumn TEXT, RowValue TEXT, RowNot BOOLEAN,
               AddLevel INTEGER, ChangeLevel INTEGER, DeleteLevel INTEGER,
               AddNames TEXT[], ChangeNames TEXT[], DeleteNames TEXT[])
LANGUAGE sql IMMUTABLE AS $$
  WITH rules (Tbl, RPath, RName, RowColumn, RowValue, RowNot, AddLevel, ChangeLevel, DeleteLevel,
              AddNames, ChangeNames, DeleteNames) AS (VALUES
    -- paydoc: payment orders (export, import and printing mark the orders they handled),
    -- payment demands, bank statements.
    ('plp', 'Бланкорий', 'Платежные поручения', NULL, NULL, false, 2, 3, 4,
     '{Добавление}', '{Изменение,Экспорт,Импорт,Печать}', '{Удаление}'),
    ('plt', 'Бланкорий', 'Платежные требования', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL),
    ('bankhorder', 'Бланкорий', 'Банковские выписки', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL),
    -- Procurements and their limits (paydoc, tender); a procurement takes claims into itself.
    ('zakhdr', 'Закупки', 'Закупки', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL),
    ('zakplanhdr', 'Закупки', 'Закупки', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL),
    ('zakdophdr', 'Закупки', 'Закупки', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL),
    ('zaklimdistr', 'Закупки', 'Закупки', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL),
    ('zakcbcnozak', 'Закупки', 'Закупки', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL),
    ('zakclaim', 'Закупки', 'Заявки', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL),
    ('zakclaim', 'Закупки', 'Закупки', NULL, NULL, false, NULL, 2, NULL,
     NULL, '{Добавление,Изменение,Удаление}', NULL),
    -- Cash orders: an unposted order (Stat 1) under its own right.
    ('kassorder', 'Касса', 'Ордера', 'stat', '1', true, 2, 3, 4, NULL, NULL, NULL),
    ('kassorder', 'Касса', 'Непроведенные ордера', 'stat', '1', false, 2, 3, 4, NULL, NULL, NULL),
    -- Advance reports: the documents of each workstation that keeps them, the cash orders'
    -- "В подотчет" and their postings, and the stock documents sent to an accountable person.
    ('rspdoc', 'Подотчетные лица', 'Документы', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL),
    ('rspdoc', 'Касса', 'Документы', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL),
    ('rspdoc', 'Складской учет', 'Документы', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL),
    ('rspdoc', 'Касса', 'В подотчет', NULL, NULL, false, NULL, NULL, NULL,
     '{Проведенные,Непроведенные}', '{Проведенные,Непроведенные}', '{Проведенные,Непроведенные}'),
    ('rspdoc', 'Касса', 'Ордера', NULL, NULL, false, NULL, 3, NULL, NULL, NULL, NULL),
    ('rspdoc', 'Касса', 'Непроведенные ордера', NULL, NULL, false, NULL, 3, NULL, NULL, NULL, NULL),
    ('rspdoc', 'STOR', 'Первичные документы', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL),
    -- chiefacc's documents; the move to a new chart of accounts rewrites them.
    ('buhunidoc', 'АРМ "Итогар"', 'Документы', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL),
    ('buhunidoc', 'АРМ "Итогар"', 'Переход на новый план счетов', NULL, NULL, false, NULL, 1, NULL, NULL, NULL, NULL),
    -- Stock documents: any action from "Изменение" on; the chart move and the chart's account
    -- transfer rewrite their accounts.
    ('stordoc', 'STOR', 'Первичные документы', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL),
    ('stordoc', 'АРМ "Итогар"', 'Переход на новый план счетов', NULL, NULL, false, NULL, 1, NULL, NULL, NULL, NULL),
    ('stordoc', 'Бухгалтерские проводки', 'План счетов', NULL, NULL, false, NULL, NULL, NULL, NULL, '{Изменение}', NULL),
    -- Asset movement documents; the chart move copies them.
    ('mfmovedoc', 'Основные средства', 'Движение', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL),
    ('mfmovedoc', 'АРМ "Итогар"', 'Переход на новый план счетов', NULL, NULL, false, 1, 1, NULL, NULL, NULL, NULL),
    -- Estimates: contracts, and the estimates, acts and model estimates that share one table.
    ('smcnt', 'Сметы', 'Договора', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL),
    ('smhdr', 'Сметы', 'Сметы', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL),
    ('smhdr', 'Сметы', 'Акты', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL),
    ('smhdr', 'Сметы', 'Типовые сметы', NULL, NULL, false, 2, 3, 4, NULL, NULL, NULL),
    -- Guard contracts of firms (Kind 1) and of individuals (Kind 2): edited from "Изменение"
    -- on; a number is changed under a right of its own.
    ('agrhdr', 'Договорная', 'Договоры с юр.лицами', 'kind', '1', false, 2, 2, 2, NULL, NULL, NULL),
    ('agrhdr', 'Договорная', 'Договоры с физ.лицами', 'kind', '2', false, 2, 2, 2, NULL, NULL, NULL),
    ('agrhdr', 'Договорная', 'Договоры (Изменение номера)', NULL, NULL, false, NULL, 1, NULL, NULL, NULL, NULL),
    -- The histories. A contract's states are signed from "Подписание" on; a state taken back
    -- goes with the right to edit. The objects' histories are written by the technical
    -- windows and by the contract windows that show them.
    ('agrhst', 'Договорная', 'Договоры с юр.лицами', NULL, NULL, false, 3, 3, 2, NULL, NULL, NULL),
    ('agrhst', 'Договорная', 'Договоры с физ.лицами', NULL, NULL, false, 3, 3, 2, NULL, NULL, NULL),
    ('enghst', 'Техническая', 'Объекты', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL),
    ('enghst', 'Техническая', 'Квартиры', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL),
    ('enghst', 'Техническая', 'Кросс', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL),
    ('enghst', 'Техническая', 'Ложные сработки', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL),
    ('enghst', 'Договорная', 'Договоры с юр.лицами', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL),
    ('enghst', 'Договорная', 'Договоры с физ.лицами', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL),
    ('engobjhst', 'Техническая', 'Объекты', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL),
    ('engobjhst', 'Техническая', 'Квартиры', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL),
    ('engobjhst', 'Техническая', 'Акты обследований', NULL, NULL, false, 1, 2, 3, NULL, NULL, NULL),
    ('engobjhst', 'Договорная', 'Договоры с юр.лицами', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL),
    ('engobjhst', 'Договорная', 'Договоры с физ.лицами', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL))
  SELECT r.Tbl, r.RPath, r.RName, r.RowColumn, r.RowValue, r.RowNot,
         r.AddLevel, r.ChangeLevel, r.DeleteLevel,
         -- A rule with a level names the action itself for a set right.
         COALESCE(r.AddNames, CASE WHEN r.AddLevel IS NOT NULL THEN '{Добавление}' END)::TEXT[],
         COALESCE(r.ChangeNames, CASE WHEN r.ChangeLevel IS NOT NULL THEN '{Изменение}' END)::TEXT[],
         COALESCE(r.DeleteNames, CASE WHEN r.DeleteLevel IS NOT NULL THEN '{Удаление}' END)::TEXT[]
    FROM rules r;
$$;

-- Whether one right of the user and group given allows an action: p_names for a set right,
-- p_level for any other.
CREATE OR REPLACE FUNCTION AmbRightAllows(p_path TEXT, p_name TEXT, p_level INTEGER, p_names TEXT[],
                                          p_usr INTEGER, p_grp INTEGER) RETURNS BOOLEAN
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_kind  SMALLINT;
  v_list  TEXT;
  v_value TEXT;
  v_level INTEGER;
BEGIN
  SELECT kind, varlst INTO v_kind, v_list FROM DefRights
   WHERE COALESCE(path, '') = COALESCE(p_path, '') AND name = p_name ORDER BY rkey LIMIT 1;
  IF NOT FOUND THEN RETURN true; END IF;
  v_value := upper(COALESCE(AmbUserRightOf(p_path, p_name, p_usr, p_grp), ''));
  IF v_kind = 3 THEN
    RETURN COALESCE(string_to_array(v_value, ';') && (SELECT array_agg(upper(n)) FROM unnest(p_names) n), false);
  END IF;
  IF p_level IS NULL THEN RETURN false; END IF;
  IF v_kind = 1 THEN
    v_level := CASE WHEN v_value IN ('ДА', 'TRUE', '1') THEN 1 ELSE 0 END;
  ELSE
    v_level := COALESCE(array_position(string_to_array(upper(v_list), ';'), v_value), 1) - 1;
  END IF;
  RETURN v_level >= p_level;
END
$$;

-- Whether the session may do the action ('a' add, 'c' change, 'd' delete) to rows of the table
-- whose rule column holds p_value, the session being the user and group given (administrators
-- are let through before). Asked once a statement for each value, never kept past it: a setting
-- a clerk could write himself decides nothing.
CREATE OR REPLACE FUNCTION AmbTableActionAllowed(p_table TEXT, p_action TEXT, p_value TEXT, p_usr INTEGER, p_grp INTEGER)
RETURNS BOOLEAN
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_rules INTEGER;
  v_allow BOOLEAN;
BEGIN
  -- Only the rules that name the action count for it; a row no rule holds for is no
  -- window's to refuse.
  SELECT count(*), COALESCE(bool_or(AmbRightAllows(r.RPath, r.RName, r.Level, r.Names, p_usr, p_grp))
                              FILTER (WHERE r.Level IS NOT NULL OR r.Names IS NOT NULL), false)
    INTO v_rules, v_allow
    FROM (SELECT m.RPath, m.RName,
                 CASE p_action WHEN 'a' THEN m.AddLevel WHEN 'd' THEN m.DeleteLevel ELSE m.ChangeLevel END AS Level,
                 CASE p_action WHEN 'a' THEN m.AddNames WHEN 'd' THEN m.DeleteNames ELSE m.ChangeNames END AS Names
            FROM AmbActionRightMap() m
           WHERE m.Tbl = lower(p_table)
             AND (m.RowColumn IS NULL OR (COALESCE(p_value, '') = m.RowValue) <> m.RowNot)) r;
  RETURN v_rules = 0 OR v_allow;
END
$$;

-- The check of a write, once a statement over the rows it wrote (arguments: the centre's column
-- and the key column, empty for none; 'rules' when the table has action rules, and their row
-- column, empty for none). Every centre among the rows before and after the change must be one
-- the session may change, and no document among them may be held locked by another login. Each
-- value of the rules' column among the rows needs the action; a change needs the right to
-- change under the rule of the row before and after it. The refusal of an action says what the
-- programs say when an action is not allowed.
CREATE OR REPLACE FUNCTION AmbCheckWrites() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_col     TEXT := TG_ARGV[0];
  v_key     TEXT := TG_ARGV[1];
  v_rules   BOOLEAN := TG_NARGS > 2 AND TG_ARGV[2] = 'rules';
  v_rcol    TEXT := CASE WHEN TG_NARGS > 3 THEN TG_ARGV[3] ELSE '' END;
  v_action  TEXT := CASE TG_OP WHEN 'INSERT' THEN 'a' WHEN 'DELETE' THEN 'd' ELSE 'c' END;
  v_old     INTEGER := 0;
  v_new     INTEGER := 0;
  v_cous    INTEGER[];
  v_ncous   INTEGER[];
  v_values  TEXT[];
  v_nvalues TEXT[];
  v_refusal TEXT;
  v_holder  TEXT;
BEGIN
  -- A statement of one row, the usual save, has its columns read by name from the row's JSON,
  -- whose statement keeps its plan; more rows take statements of their own.
  IF TG_OP <> 'INSERT' THEN
    SELECT count(*), array_agg((j ->> v_col)::integer), array_agg(j ->> v_rcol) INTO v_old, v_cous, v_values
      FROM (SELECT to_jsonb(o) AS j FROM amb_old o LIMIT 2) r;
  END IF;
  IF TG_OP <> 'DELETE' AND v_old < 2 THEN
    SELECT count(*), array_agg((j ->> v_col)::integer), array_agg(j ->> v_rcol) INTO v_new, v_ncous, v_nvalues
      FROM (SELECT to_jsonb(n) AS j FROM amb_new n LIMIT 2) r;
  END IF;
  -- No rows, nothing written.
  IF v_old + v_new = 0 THEN RETURN NULL; END IF;
  IF v_old < 2 AND v_new < 2 THEN
    v_cous := v_cous || v_ncous;
    v_values := CASE WHEN v_values IS NULL THEN v_nvalues WHEN v_nvalues IS NULL OR v_nvalues = v_values THEN v_values
                     ELSE v_values || v_nvalues END;
  ELSE
    IF v_col <> '' THEN
      EXECUTE format(CASE TG_OP WHEN 'INSERT' THEN 'SELECT array_agg(DISTINCT %1$I::integer) FROM amb_new'
                                WHEN 'DELETE' THEN 'SELECT array_agg(DISTINCT %1$I::integer) FROM amb_old'
                                ELSE 'SELECT array_agg(DISTINCT x) FROM (SELECT %1$I::integer AS x FROM amb_old'
                                     ' UNION ALL SELECT %1$I::integer FROM amb_new) b' END, v_col)
        INTO v_cous;
    END IF;
    IF v_rcol <> '' THEN
      EXECUTE format(CASE TG_OP WHEN 'INSERT' THEN 'SELECT array_agg(DISTINCT %1$I::text) FROM amb_new'
                                WHEN 'DELETE' THEN 'SELECT array_agg(DISTINCT %1$I::text) FROM amb_old'
                                ELSE 'SELECT array_agg(DISTINCT x) FROM (SELECT %1$I::text AS x FROM amb_old'
                                     ' UNION ALL SELECT %1$I::text FROM amb_new) b' END, v_rcol)
        INTO v_values;
    END IF;
  END IF;
  IF v_col = '' THEN v_cous := NULL; END IF;
  IF v_rcol = '' THEN v_values := ARRAY[NULL::TEXT]; END IF;
  v_refusal := AmbCheckedWrite(TG_TABLE_NAME, v_action, v_cous, v_rules, v_values);
  IF v_refusal = 'action' THEN
    RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
      DETAIL = format('permission denied: the rights do not allow this %s of table %s', lower(TG_OP), TG_TABLE_NAME);
  ELSIF v_refusal IS NOT NULL THEN
    RAISE EXCEPTION 'permission denied: rows of % of table % are not yours to change', v_refusal, TG_TABLE_NAME
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  IF TG_OP <> 'INSERT' AND v_key <> '' AND EXISTS (SELECT 1 FROM AmbLocks) THEN
    EXECUTE format('SELECT l.LoginName FROM AmbLocks l'
                   ' WHERE lower(l.TblId) = lower($1) AND l.LoginName <> session_user::text'
                   '   AND lower(l.DocID) IN (SELECT lower(%I::text) FROM amb_old)'
                   '   AND AmbSessionAlive(l.SPID, l.LoginTime) LIMIT 1', v_key)
      INTO v_holder USING TG_TABLE_NAME;
    IF v_holder IS NOT NULL THEN
      RAISE EXCEPTION 'permission denied: the document is locked by %', v_holder USING ERRCODE = 'insufficient_privilege';
    END IF;
  END IF;
  RETURN NULL;
END
$$;

-- The catalogue-wide part of the server's checks, as one function; the upgrade runs it after
-- every later script. The row checks of centres and of plp's actions it made before give way to
-- the statement checks above.
CREATE OR REPLACE FUNCTION AmbServerRights() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  t   RECORD;
  -- Tables with a check of their own, not the centre one.
  v_own TEXT[] := ARRAY['coulstrights', 'couhdrrights', 'usrlist', 'usrrights', 'defrights', 'ambsqlinifile'];
  -- The logs and the user columns the server fills.
  v_logs TEXT[][] := ARRAY[
    ['ambeventlog', 'Usr', 'code', 'UsrName', 'name'],
    ['ambtableslog', 'UserName', 'name', '', ''],
    ['buhplanhst', 'UserID', 'code', '', ''],
    ['clragrhst', '', '', '', ''],
    ['plmessageslog', 'UsrCode', 'code', '', ''],
    ['amblogsql', 'Login', 'name', 'UsrCode', 'code'],
    ['ambdelrec', '', '', '', ''],
    ['ambprogramlog', 'UsrName', 'name', '', '']];
  i   INTEGER;
  j   INTEGER;
  args TEXT;
BEGIN
  -- Read-only for clerks, written by the suite's administrators and the functions below (the
  -- individuals' history only by its trigger).
  FOR t IN SELECT c.oid::regclass AS tbl FROM pg_class c
            WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p')
              AND c.relname IN ('usrlist', 'usrrights', 'defrights', 'ambversionlog', 'ambprocinfo', 'amblocks', 'flathistory')
  LOOP
    EXECUTE format('REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON %s FROM amb_user', t.tbl);
    EXECUTE format('GRANT SELECT ON %s TO amb_user', t.tbl);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %s TO amb_admin', t.tbl);
  END LOOP;

  FOR i IN 1 .. array_length(v_logs, 1) LOOP
    CONTINUE WHEN to_regclass(v_logs[i][1]) IS NULL;
    EXECUTE format('REVOKE UPDATE, DELETE, TRUNCATE ON %s FROM amb_user', v_logs[i][1]);
    EXECUTE format('GRANT SELECT, INSERT ON %s TO amb_user', v_logs[i][1]);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %s TO amb_admin', v_logs[i][1]);
    args := '';
    FOR j IN 2 .. 4 BY 2 LOOP
      IF v_logs[i][j] <> '' THEN
        args := concat_ws(', ', NULLIF(args, ''), quote_literal(lower(v_logs[i][j])) || ', ' || quote_literal(v_logs[i][j + 1]));
      END IF;
    END LOOP;
    EXECUTE format('DROP TRIGGER IF EXISTS AmbLogUser ON %s', v_logs[i][1]);
    IF args <> '' THEN
      EXECUTE format('CREATE TRIGGER AmbLogUser BEFORE INSERT ON %s FOR EACH ROW EXECUTE FUNCTION AmbLogUser(%s)',
                     v_logs[i][1], args);
    END IF;
  END LOOP;
  -- A start replaces the program's own row of the same workstation and version.
  IF to_regclass('ambprogramlog') IS NOT NULL THEN
    GRANT DELETE ON AmbProgramLog TO amb_user;
    ALTER TABLE AmbProgramLog ENABLE ROW LEVEL SECURITY;
    DROP POLICY IF EXISTS amb_read ON AmbProgramLog;
    DROP POLICY IF EXISTS amb_add ON AmbProgramLog;
    DROP POLICY IF EXISTS amb_own ON AmbProgramLog;
    CREATE POLICY amb_read ON AmbProgramLog FOR SELECT USING (true);
    CREATE POLICY amb_add ON AmbProgramLog FOR INSERT WITH CHECK (true);
    CREATE POLICY amb_own ON AmbProgramLog FOR DELETE USING (UsrName = session_user::text OR AmbIsAdmin());
  END IF;

  -- The row checks of databases set up before the statement checks, and the separate
  -- statement checks of centres and of actions that came between.
  FOR t IN SELECT tg.tgrelid::regclass AS Tbl, tg.tgname FROM pg_trigger tg
            WHERE tg.tgname IN ('AmbCheckDocument', 'AmbCheckAction', 'AmbCheckDocumentAdd', 'AmbCheckDocumentChange',
                                'AmbCheckDocumentDelete', 'AmbCheckActionAdd', 'AmbCheckActionChange', 'AmbCheckActionDelete')
              AND NOT tg.tgisinternal
  LOOP
    EXECUTE format('DROP TRIGGER %I ON %s', t.tgname, t.Tbl);
  END LOOP;

  -- Rows of a centre are changed only by users with rights in that centre; the windows' own
  -- action rights, beside the centre, decide the writes of the tables of the rules.
  FOR t IN SELECT COALESCE(c.Tbl, r.Tbl) AS Tbl, c.Col, c.KeyCol, r.Tbl IS NOT NULL AS Rules, r.Col AS RuleCol
             FROM (SELECT c.oid::regclass AS Tbl, lower(AmbCentreColumn(c.oid::regclass)) AS Col,
                          COALESCE(AmbKeyColumn(c.oid::regclass), '') AS KeyCol
                     FROM pg_class c
                    WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p')
                      AND NOT c.relname = ANY (v_own) AND AmbCentreColumn(c.oid::regclass) IS NOT NULL) c
             FULL JOIN (SELECT to_regclass(m.Tbl) AS Tbl, COALESCE(max(m.RowColumn), '') AS Col FROM AmbActionRightMap() m
                         WHERE to_regclass(m.Tbl) IS NOT NULL GROUP BY m.Tbl) r ON r.Tbl = c.Tbl
  LOOP
    PERFORM AmbMakeStatementCheck(t.Tbl, 'AmbCheck', 'AmbCheckWrites',
                                  ARRAY[COALESCE(t.Col, ''), COALESCE(t.KeyCol, ''),
                                        CASE WHEN t.Rules THEN 'rules' ELSE '' END, COALESCE(t.RuleCol, '')]);
  END LOOP;

  -- Shared Excel report definitions run under every user's role: written only with the right
  -- to edit report templates.
  FOR t IN SELECT c.oid::regclass AS tbl FROM pg_class c
            WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p')
              AND c.relname IN ('xlreporthdr', 'xlreportqry', 'xlreportflt', 'xlreportpar', 'xlreportpoint')
  LOOP
    PERFORM AmbMakeCheck(t.tbl, 'AmbCheckSwitch', 'AmbCheckSwitch', ARRAY['Справочники', 'Редакция шаблонов отчетов', 'missing']);
  END LOOP;

  -- The centre rights: kept by administrators and users holding chiefacc's right to change them.
  PERFORM AmbMakeCheck('couhdrrights', 'AmbCheckSwitch', 'AmbCheckSwitch', ARRAY['АРМ "Итогар"', 'Изменение доступов к ЦОУ']);
  PERFORM AmbMakeCheck('coulstrights', 'AmbCheckSwitch', 'AmbCheckSwitch', ARRAY['АРМ "Итогар"', 'Изменение доступов к ЦОУ']);

  -- The SECURITY DEFINER functions run as the role made for them, with a fixed search path.
  FOR t IN SELECT p.oid::regprocedure AS fn FROM pg_proc p
            WHERE p.pronamespace = 'public'::regnamespace AND p.prosecdef
  LOOP
    EXECUTE format('ALTER FUNCTION %s OWNER TO amb_definer', t.fn);
    EXECUTE format('ALTER FUNCTION %s SET search_path = pg_catalog, public, pg_temp', t.fn);
  END LOOP;

  -- The upgrade may have changed how answers are worked out: none kept so far counts.
  UPDATE AmbRightsGeneration SET N = N + 1 WHERE Id = 1;
  TRUNCATE AmbRightsAnswer;
END
$$;
DROP FUNCTION IF EXISTS AmbServerRightsBase();

SELECT AmbServerRights();

-- The row checks and the action test they asked, with its cache in a setting, have no users left.
DROP FUNCTION IF EXISTS AmbCheckDocument();
DROP FUNCTION IF EXISTS AmbCheckAction();
DROP FUNCTION IF EXISTS AmbActionAllowed(TEXT, TEXT, TEXT[]);
DROP FUNCTION IF EXISTS AmbActionAllowedNow(TEXT, TEXT, TEXT[]);
