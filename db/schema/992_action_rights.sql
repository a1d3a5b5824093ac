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

-- Rows of a centre, checked once a statement over the rows it wrote (arguments: the centre's
-- column and the key column, empty for a table without a one-column key): every centre among
-- the rows before and after the change must be one the session may change, and no document
-- among them may be held locked by another login.
CREATE OR REPLACE FUNCTION AmbCheckDocuments() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_col     TEXT := TG_ARGV[0];
  v_key     TEXT := TG_ARGV[1];
  v_cous    INTEGER[];
  v_centres TEXT;
  v_holder  TEXT;
  c         INTEGER;
BEGIN
  EXECUTE format(CASE TG_OP WHEN 'INSERT' THEN 'SELECT array_agg(DISTINCT %1$I::integer) FROM amb_new'
                            WHEN 'DELETE' THEN 'SELECT array_agg(DISTINCT %1$I::integer) FROM amb_old'
                            ELSE 'SELECT array_agg(DISTINCT x) FROM (SELECT %1$I::integer AS x FROM amb_old'
                                 ' UNION ALL SELECT %1$I::integer FROM amb_new) b' END, v_col)
    INTO v_cous;
  FOREACH c IN ARRAY COALESCE(v_cous, '{}') LOOP
    CONTINUE WHEN COALESCE(c, 0) = 0;
    v_centres := COALESCE(v_centres, AmbSessionCentres());
    IF NOT (v_centres = 'all' OR strpos(v_centres, ',' || c::text || ',') > 0) THEN
      RAISE EXCEPTION 'permission denied: rows of centre % of table % are not yours to change', c, TG_TABLE_NAME
        USING ERRCODE = 'insufficient_privilege';
    END IF;
  END LOOP;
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

-- The check of a table of the rules, once a statement over the rows it wrote (argument: the
-- rules' row column, empty for none): each value of that column among the rows needs the
-- action. A change needs the right to change under the rule of the row before and after it.
-- The refusal says what the programs say when an action is not allowed.
CREATE OR REPLACE FUNCTION AmbCheckActionRights() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_col    TEXT := TG_ARGV[0];
  v_action TEXT := CASE TG_OP WHEN 'INSERT' THEN 'a' WHEN 'DELETE' THEN 'd' ELSE 'c' END;
  v_values TEXT[];
  v_usr    INTEGER;
  v_grp    INTEGER;
  v        TEXT;
BEGIN
  IF AmbIsAdmin() THEN RETURN NULL; END IF;
  IF v_col = '' THEN
    IF TG_OP = 'DELETE' THEN PERFORM FROM amb_old LIMIT 1; ELSE PERFORM FROM amb_new LIMIT 1; END IF;
    -- No rows, nothing written.
    IF NOT FOUND THEN RETURN NULL; END IF;
    v_values := ARRAY[NULL::TEXT];
  ELSE
    EXECUTE format(CASE TG_OP WHEN 'INSERT' THEN 'SELECT array_agg(DISTINCT %1$I::text) FROM amb_new'
                              WHEN 'DELETE' THEN 'SELECT array_agg(DISTINCT %1$I::text) FROM amb_old'
                              ELSE 'SELECT array_agg(DISTINCT x) FROM (SELECT %1$I::text AS x FROM amb_old'
                                   ' UNION ALL SELECT %1$I::text FROM amb_new) b' END, v_col)
      INTO v_values;
    IF v_values IS NULL THEN RETURN NULL; END IF;
  END IF;
  v_usr := AmbUserCode();
  v_grp := AmbUserGroupCode();
  FOREACH v IN ARRAY v_values LOOP
    IF NOT AmbTableActionAllowed(TG_TABLE_NAME, v_action, v, v_usr, v_grp) THEN
      RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
        DETAIL = format('permission denied: the rights do not allow this %s of table %s', lower(TG_OP), TG_TABLE_NAME);
    END IF;
  END LOOP;
  RETURN NULL;
END
$$;

-- The upgrade's call of AmbServerRights() sets these checks up as well: the catalogue-wide part
-- made before runs first, its row checks of centres and of plp's actions give way to statement
-- checks, then the tables of the rules get theirs.
DO $$
BEGIN
  IF to_regprocedure('ambserverrightsbase()') IS NULL THEN
    ALTER FUNCTION AmbServerRights() RENAME TO AmbServerRightsBase;
  END IF;
END
$$;

CREATE OR REPLACE FUNCTION AmbServerRights() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  t RECORD;
BEGIN
  PERFORM AmbServerRightsBase();
  -- The row checks made there give way to statement checks on the same tables.
  FOR t IN SELECT tg.tgrelid::regclass AS Tbl, tg.tgname FROM pg_trigger tg
            WHERE tg.tgname IN ('AmbCheckDocument', 'AmbCheckAction') AND NOT tg.tgisinternal
  LOOP
    EXECUTE format('DROP TRIGGER %I ON %s', t.tgname, t.Tbl);
    IF t.tgname = 'AmbCheckDocument' THEN
      PERFORM AmbMakeStatementCheck(t.Tbl, 'AmbCheckDocument', 'AmbCheckDocuments',
                                    ARRAY[lower(AmbCentreColumn(t.Tbl)), COALESCE(AmbKeyColumn(t.Tbl), '')]);
    END IF;
  END LOOP;
  FOR t IN SELECT m.Tbl, COALESCE(max(m.RowColumn), '') AS Col FROM AmbActionRightMap() m
            WHERE to_regclass(m.Tbl) IS NOT NULL GROUP BY m.Tbl
  LOOP
    PERFORM AmbMakeStatementCheck(t.Tbl::regclass, 'AmbCheckAction', 'AmbCheckActionRights', ARRAY[t.Col]);
  END LOOP;
END
$$;

SELECT AmbServerRights();
