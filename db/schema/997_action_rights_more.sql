-- The technical objects join the documents whose writes the server checks against the programs'
-- action rights. The rules are those of the earlier script with the new ones added; checks are
-- set up again so that the tables of the new rules get theirs.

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
    ('engobjhst', 'Договорная', 'Договоры с физ.лицами', NULL, NULL, false, 2, 2, 2, NULL, NULL, NULL),
    -- The technical objects: flats (Kind 2) under the flats' right, every other kind under the
    -- objects' right, both from "Изменение" on. The contract windows only show and choose them.
    ('engobj', 'Техническая', 'Объекты', 'kind', '2', true, 2, 2, 2, NULL, NULL, NULL),
    ('engobj', 'Техническая', 'Квартиры', 'kind', '2', false, 2, 2, 2, NULL, NULL, NULL))
  SELECT r.Tbl, r.RPath, r.RName, r.RowColumn, r.RowValue, r.RowNot,
         r.AddLevel, r.ChangeLevel, r.DeleteLevel,
         -- A rule with a level names the action itself for a set right.
         COALESCE(r.AddNames, CASE WHEN r.AddLevel IS NOT NULL THEN '{Добавление}' END)::TEXT[],
         COALESCE(r.ChangeNames, CASE WHEN r.ChangeLevel IS NOT NULL THEN '{Изменение}' END)::TEXT[],
         COALESCE(r.DeleteNames, CASE WHEN r.DeleteLevel IS NOT NULL THEN '{Удаление}' END)::TEXT[]
    FROM rules r;
$$;

SELECT AmbServerRights();
