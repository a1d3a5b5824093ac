-- Every right a rule of the server names is in every database, with the value the programs
-- take when they find none: a site sets it like any other right, and a rule whose right is
-- missing allows nothing. The report definitions run under every user's role: their right is
-- off until given. A document's author is the session's login, whatever the client sends.

-- Each where the programs' trees keep it, else far past their keys when that key is taken.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp)
SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM DefRights d WHERE d.rkey = r.Pref) THEN r.Pref ELSE 2000000000 + r.N END,
       r.Name, r.Path, r.Kind, r.VarLst, r.DefVal, r.IsGrp
  FROM (VALUES
    (1, 1, 'Справочники', '', 0, NULL, NULL, 1),
    (2, 2, 'Редакция шаблонов отчетов', 'Справочники', 1, NULL, 'Нет', 0),
    (3, 2000000003, 'Банковские выписки', 'Бланкорий', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт;Импорт',
     'Просмотр;Добавление;Изменение;Удаление', 0),
    (4, 2000000004, 'Платежные требования', 'Бланкорий', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт;Импорт',
     'Просмотр;Добавление;Изменение;Удаление', 0),
    (5, 2000000005, 'Бухгалтерские проводки', '', 0, NULL, NULL, 1),
    (6, 2000000006, 'План счетов', 'Бухгалтерские проводки', 3, 'Просмотр;Добавление;Изменение;Удаление',
     'Просмотр;Добавление;Изменение;Удаление', 0),
    (7, 450, 'Договорная', '', 0, NULL, NULL, 1),
    (8, 2000000008, 'Договоры (Изменение номера)', 'Договорная', 1, 'Нет;Да', 'Нет', 0),
    (9, 2000000009, 'Касса', '', 0, NULL, NULL, 1),
    (10, 2000000010, 'Ордера', 'Касса', 3, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр;Добавление;Изменение;Удаление', 0),
    (11, 2000000011, 'Непроведенные ордера', 'Касса', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Удаление', 0),
    (12, 2000000012, 'Документы', 'Касса', 3, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр;Добавление;Изменение;Удаление', 0),
    (13, 2000000013, 'В подотчет', 'Касса', 3, 'Непроведенные;Проведенные', 'Непроведенные;Проведенные', 0),
    (14, 2000000014, 'Подотчетные лица', '', 0, NULL, NULL, 1),
    (15, 2000000015, 'Документы', 'Подотчетные лица', 3, 'Просмотр;Добавление;Изменение;Удаление',
     'Просмотр;Добавление;Изменение;Удаление', 0),
    (16, 2000000016, 'Складской учет', '', 0, NULL, NULL, 1),
    (17, 2000000017, 'Документы', 'Складской учет', 3, 'Просмотр;Добавление;Изменение;Удаление',
     'Просмотр;Добавление;Изменение;Удаление', 0),
    (18, 350, 'АРМ "Итогар"', '', 0, NULL, NULL, 1),
    (19, 2000000019, 'Документы', 'АРМ "Итогар"', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Удаление', 0),
    (20, 352, 'Переход на новый план счетов', 'АРМ "Итогар"', 2, 'Нет;Да', 'Нет', 0),
    (21, 300, 'Бланкорий', '', 0, NULL, NULL, 1),
    (22, 301, 'Платежные поручения', 'Бланкорий', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт;Импорт', 'Просмотр;Добавление;Изменение;Удаление', 0),
    (23, 360, 'STOR', '', 0, NULL, NULL, 1),
    (24, 361, 'Первичные документы', 'STOR', 2, 'Нет доступа;Просмотр;Изменение', 'Просмотр', 0),
    (25, 366, 'Работаем со сметами', 'STOR', 1, NULL, 'Нет', 0),
    (26, 380, 'Инвойсы', '', 0, NULL, NULL, 1),
    (27, 381, 'Счета', 'Инвойсы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт', 'Просмотр', 0),
    (28, 382, 'Платежи', 'Инвойсы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт', 'Просмотр', 0),
    (29, 390, 'Закупки', '', 0, NULL, NULL, 1),
    (30, 391, 'Закупки', 'Закупки', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт', 'Просмотр', 0),
    (31, 392, 'Заявки', 'Закупки', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт', 'Просмотр', 0),
    (32, 400, 'Основные средства', '', 0, NULL, NULL, 1),
    (33, 403, 'Движение', 'Основные средства', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Нет доступа', 0),
    (34, 451, 'Договоры с юр.лицами', 'Договорная', 2, 'Нет доступа;Просмотр;Изменение;Подписание', 'Нет доступа', 0),
    (35, 452, 'Договоры с физ.лицами', 'Договорная', 2, 'Нет доступа;Просмотр;Изменение;Подписание', 'Нет доступа', 0),
    (36, 453, 'Требования', 'Договорная', 2, 'Нет доступа;Просмотр;Изменение;Формирование', 'Нет доступа', 0),
    (37, 454, 'Платежи от юр.лиц', 'Договорная', 2, 'Нет доступа;Просмотр;Изменение;Удаление', 'Нет доступа', 0),
    (38, 455, 'Платежи от физ.лиц', 'Договорная', 2, 'Нет доступа;Просмотр;Изменение;Удаление', 'Нет доступа', 0),
    (39, 457, 'Электронные платежи', 'Договорная', 3, 'Просмотр;Добавление;Изменение;Удаление;Настройка;Импорт;Экспорт', 'Просмотр', 0),
    (40, 458, 'Техническая', '', 0, NULL, NULL, 1),
    (41, 470, 'Расчетный центр', '', 0, NULL, NULL, 1),
    (42, 471, 'Оператор', 'Расчетный центр', 2, 'Нет;Да;Главный оператор', 'Нет', 0),
    (43, 4500, 'Сметы', '', 0, NULL, NULL, 1),
    (44, 4501, 'Договора', 'Сметы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать', 'Просмотр', 0),
    (45, 4502, 'Сметы', 'Сметы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать', 'Просмотр', 0),
    (46, 4503, 'Акты', 'Сметы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать', 'Просмотр', 0),
    (47, 4504, 'Типовые сметы', 'Сметы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать', 'Просмотр', 0),
    (48, 4590, 'Объекты', 'Техническая', 2, 'Нет доступа;Просмотр;Изменение', 'Нет доступа', 0),
    (49, 4591, 'Квартиры', 'Техническая', 2, 'Нет доступа;Просмотр;Изменение', 'Нет доступа', 0),
    (50, 4592, 'Кросс', 'Техническая', 2, 'Нет доступа;Просмотр;Изменение', 'Нет доступа', 0),
    (51, 4593, 'Ложные сработки', 'Техническая', 2, 'Нет доступа;Просмотр;Изменение', 'Нет доступа', 0),
    (52, 4594, 'Акты обследований', 'Техническая', 2, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр', 0)
  ) AS r (N, Pref, Name, Path, Kind, VarLst, DefVal, IsGrp)
 WHERE NOT EXISTS (SELECT 1 FROM DefRights d WHERE COALESCE(d.path, '') = r.Path AND d.name = r.Name);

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

-- The author of a document (arguments: the column): the session's login, cut to the column.
CREATE OR REPLACE FUNCTION AmbDocumentAuthor() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v_width INTEGER;
BEGIN
  IF pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN RETURN NEW; END IF;
  SELECT NULLIF(a.atttypmod, -1) - 4 INTO v_width FROM pg_attribute a
   WHERE a.attrelid = TG_RELID AND lower(a.attname) = TG_ARGV[0];
  NEW := jsonb_populate_record(NEW, jsonb_build_object(TG_ARGV[0], left(session_user::text, COALESCE(v_width, 63))));
  RETURN NEW;
END
$$;

CREATE OR REPLACE FUNCTION AmbServerAuthors() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  t RECORD;
BEGIN
  FOR t IN SELECT to_regclass(n) AS Rel FROM unnest(ARRAY['plp', 'plt', 'bankhorder', 'bankdorder', 'kassorder', 'rspdoc',
                                                          'rspcard', 'stordoc']) n
            WHERE to_regclass(n) IS NOT NULL
  LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS AmbDocumentAuthor ON %s', t.Rel);
    EXECUTE format('CREATE TRIGGER AmbDocumentAuthor BEFORE INSERT ON %s FOR EACH ROW EXECUTE FUNCTION AmbDocumentAuthor(''shuser'')',
                   t.Rel);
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
