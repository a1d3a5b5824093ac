-- Every right a rule of the server names is in every database, with the value the programs
-- take when they find none (every action of the window): a site sets it like any other right,
-- and a rule whose right is missing allows nothing. The report definitions run under every user's role: their right is
-- off until given. A document's author is the session's login, whatever the client sends.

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
DROP TRIGGER IF EXISTS AmbSeededRightReplaced ON DefRights;
CREATE TRIGGER AmbSeededRightReplaced BEFORE INSERT ON DefRights FOR EACH ROW EXECUTE FUNCTION AmbSeededRightReplaced();

INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp)
SELECT 2000000000 + r.N, r.Name, r.Path, r.Kind, r.VarLst, r.DefVal, r.IsGrp
  FROM (VALUES
    (1, 'Справочники', '', 0, NULL, NULL, 1),
    (2, 'Редакция шаблонов отчетов', 'Справочники', 1, NULL, 'Нет', 0),
    (3, 'Банковские выписки', 'Бланкорий', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт;Импорт',
     'Просмотр;Добавление;Изменение;Удаление', 0),
    (4, 'Платежные требования', 'Бланкорий', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт;Импорт',
     'Просмотр;Добавление;Изменение;Удаление', 0),
    (5, 'Бухгалтерские проводки', '', 0, NULL, NULL, 1),
    (6, 'План счетов', 'Бухгалтерские проводки', 3, 'Просмотр;Добавление;Изменение;Удаление;Реорганизация;Смена',
     'Просмотр;Добавление;Изменение;Удаление;Реорганизация;Смена', 0),
    (7, 'Договорная', '', 0, NULL, NULL, 1),
    (8, 'Договоры (Изменение номера)', 'Договорная', 1, 'Нет;Да', 'Нет', 0),
    (9, 'Касса', '', 0, NULL, NULL, 1),
    (10, 'Ордера', 'Касса', 3, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр;Добавление;Изменение;Удаление', 0),
    (11, 'Непроведенные ордера', 'Касса', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Удаление', 0),
    (12, 'Документы', 'Касса', 3, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр;Добавление;Изменение;Удаление', 0),
    (13, 'В подотчет', 'Касса', 3, 'Непроведенные;Проведенные', 'Непроведенные;Проведенные', 0),
    (14, 'Подотчетные лица', '', 0, NULL, NULL, 1),
    (15, 'Документы', 'Подотчетные лица', 3, 'Просмотр;Добавление;Изменение;Удаление',
     'Просмотр;Добавление;Изменение;Удаление', 0),
    (16, 'Складской учет', '', 0, NULL, NULL, 1),
    (17, 'Документы', 'Складской учет', 3, 'Просмотр;Добавление;Изменение;Удаление',
     'Просмотр;Добавление;Изменение;Удаление', 0),
    (18, 'АРМ "Итогар"', '', 0, NULL, NULL, 1),
    (19, 'Документы', 'АРМ "Итогар"', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Удаление', 0),
    (20, 'Переход на новый план счетов', 'АРМ "Итогар"', 2, 'Нет;Да', 'Нет', 0),
    (21, 'Бланкорий', '', 0, NULL, NULL, 1),
    (22, 'Платежные поручения', 'Бланкорий', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт;Импорт', 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт;Импорт', 0),
    (23, 'STOR', '', 0, NULL, NULL, 1),
    (24, 'Первичные документы', 'STOR', 2, 'Нет доступа;Просмотр;Изменение', 'Изменение', 0),
    (25, 'Работаем со сметами', 'STOR', 1, NULL, 'Да', 0),
    (26, 'Инвойсы', '', 0, NULL, NULL, 1),
    (27, 'Счета', 'Инвойсы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт', 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт', 0),
    (28, 'Платежи', 'Инвойсы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт', 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт', 0),
    (29, 'Закупки', '', 0, NULL, NULL, 1),
    (30, 'Закупки', 'Закупки', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт', 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт', 0),
    (31, 'Заявки', 'Закупки', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт', 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт', 0),
    (32, 'Основные средства', '', 0, NULL, NULL, 1),
    (33, 'Движение', 'Основные средства', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Удаление', 0),
    (34, 'Договоры с юр.лицами', 'Договорная', 2, 'Нет доступа;Просмотр;Изменение;Подписание', 'Подписание', 0),
    (35, 'Договоры с физ.лицами', 'Договорная', 2, 'Нет доступа;Просмотр;Изменение;Подписание', 'Подписание', 0),
    (36, 'Требования', 'Договорная', 2, 'Нет доступа;Просмотр;Изменение;Формирование', 'Формирование', 0),
    (37, 'Платежи от юр.лиц', 'Договорная', 2, 'Нет доступа;Просмотр;Изменение;Удаление', 'Удаление', 0),
    (38, 'Платежи от физ.лиц', 'Договорная', 2, 'Нет доступа;Просмотр;Изменение;Удаление', 'Удаление', 0),
    (39, 'Электронные платежи', 'Договорная', 3, 'Просмотр;Добавление;Изменение;Удаление;Настройка;Импорт;Экспорт', 'Просмотр;Добавление;Изменение;Удаление;Настройка;Импорт;Экспорт', 0),
    (40, 'Техническая', '', 0, NULL, NULL, 1),
    (41, 'Расчетный центр', '', 0, NULL, NULL, 1),
    (42, 'Оператор', 'Расчетный центр', 2, 'Нет;Да;Главный оператор', 'Главный оператор', 0),
    (43, 'Сметы', '', 0, NULL, NULL, 1),
    (44, 'Договора', 'Сметы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать', 'Просмотр;Добавление;Изменение;Удаление;Печать', 0),
    (45, 'Сметы', 'Сметы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать', 'Просмотр;Добавление;Изменение;Удаление;Печать', 0),
    (46, 'Акты', 'Сметы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать', 'Просмотр;Добавление;Изменение;Удаление;Печать', 0),
    (47, 'Типовые сметы', 'Сметы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать', 'Просмотр;Добавление;Изменение;Удаление;Печать', 0),
    (48, 'Объекты', 'Техническая', 2, 'Нет доступа;Просмотр;Изменение', 'Изменение', 0),
    (49, 'Квартиры', 'Техническая', 2, 'Нет доступа;Просмотр;Изменение', 'Изменение', 0),
    (50, 'Кросс', 'Техническая', 2, 'Нет доступа;Просмотр;Изменение', 'Изменение', 0),
    (51, 'Ложные сработки', 'Техническая', 2, 'Нет доступа;Просмотр;Изменение', 'Изменение', 0),
    (52, 'Акты обследований', 'Техническая', 2, 'Просмотр;Добавление;Изменение;Удаление', 'Удаление', 0)
  ) AS r (N, Name, Path, Kind, VarLst, DefVal, IsGrp)
 WHERE NOT EXISTS (SELECT 1 FROM DefRights d WHERE COALESCE(d.path, '') = r.Path AND d.name = r.Name)
   AND NOT EXISTS (SELECT 1 FROM DefRights d WHERE d.rkey = 2000000000 + r.N);

-- A right the database lacks allows nothing.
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
  IF NOT FOUND THEN RETURN false; END IF;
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

-- The author of a document (arguments: the width of its column ShUser, and 'short' where the
-- window writes the user's short name): the session's login, or its user's short name, cut to
-- the column. A plain assignment, since it runs for every row a save or an import adds.
CREATE OR REPLACE FUNCTION AmbDocumentAuthor() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  IF NOT pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN
    NEW.ShUser := left(CASE WHEN TG_NARGS > 1 AND TG_ARGV[1] = 'short'
                            THEN COALESCE((SELECT u.ShrName FROM UsrList u
                                            WHERE upper(u.UsrName) = upper(session_user::text COLLATE "default")
                                              AND COALESCE(u.Del, 0) = 0 ORDER BY u.UsrCode LIMIT 1),
                                          left(session_user::text, 8))
                            ELSE session_user::text END, TG_ARGV[0]::integer);
  END IF;
  RETURN NEW;
END
$$;

CREATE OR REPLACE FUNCTION AmbServerAuthors() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  t RECORD;
BEGIN
  FOR t IN SELECT c.oid::regclass AS Rel, COALESCE(NULLIF(a.atttypmod, -1) - 4, 63) AS Width
             FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attname = 'shuser' AND NOT a.attisdropped
            WHERE c.relnamespace = 'public'::regnamespace
              AND c.relname IN ('plp', 'plt', 'bankhorder', 'bankdorder', 'kassorder', 'rspdoc', 'rspcard', 'stordoc')
  LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS AmbDocumentAuthor ON %s', t.Rel);
    EXECUTE format('CREATE TRIGGER AmbDocumentAuthor BEFORE INSERT ON %s FOR EACH ROW EXECUTE FUNCTION AmbDocumentAuthor(%L, %L)',
                   t.Rel, t.Width, CASE WHEN t.Rel = 'bankhorder'::regclass THEN 'short' ELSE 'login' END);
  END LOOP;
END
$$;

CREATE OR REPLACE FUNCTION AmbServerRights() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  PERFORM AmbServerWriteRights();
  PERFORM AmbServerColumnChecks();
  PERFORM AmbServerReadRights();
  PERFORM AmbServerReadPolicies();
  PERFORM AmbServerLineRights();
  PERFORM AmbServerAuthors();
  PERFORM AmbServerGrants();
END
$$;

SELECT AmbServerRights();
