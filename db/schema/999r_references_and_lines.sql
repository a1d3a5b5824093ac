-- References follow the rights of their windows ("Справочники" / the reference's caption, as the
-- windows read them: a level "Нет доступа;Просмотр;Добавление;Изменение;Удаление"); the kinds of
-- the generic reference no window right is known for, the settings of single programs and the
-- program-wide configuration of the ledger, stock and contracts are the administrators'; the
-- chart of accounts follows the chart's right. More
-- line tables follow their document: the assets' cards, the cash orders' issue lists, the
-- objects' false alarms and inspections, the contracts of services, the procurements' contracts,
-- the stock documents' definitions.

-- The rights of the reference windows, seeded with the value the windows take when they find
-- none (every action), as the other rights of the server's rules.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp)
SELECT 2000000100 + r.N, r.Name, 'Справочники', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Удаление', 0
  FROM (VALUES
    (1, 'Номенклатура'), (2, 'Налоги'), (3, 'Начисления'), (4, 'Физические лица'), (5, 'Список подразделений'),
    (6, 'Страны'), (7, 'Железные дороги'), (8, 'Отделения ж/д'), (9, 'ЖД станции'), (10, 'Рабочие места'),
    (11, 'КОСГУ'), (12, 'Типы закупки'), (13, 'Расчетные коды'), (14, 'Описание картотек'), (15, 'Описание документов'),
    (16, 'Группы норм амортизации'), (17, 'Шифры норм амортизации ОС'), (18, 'Районы'), (19, 'Операции по КБК'),
    (21, 'Улицы'), (22, 'Населенные пункты'), (23, 'Типы документов'), (24, 'Единицы измерения'),
    (25, 'Типовые назначения'), (26, 'Целевое назначение'), (27, 'Виды счетов'), (28, 'Виды платежей'),
    (29, 'Виды охраны'), (30, 'Тип движения ОС'), (31, 'Типы документов (оплата)'), (32, 'Группа переоценки'),
    (33, 'Эксплуатационные группы'), (34, 'Марки автомобилей'), (35, 'Драгоценные металлы'), (36, 'Склады'),
    (37, 'Приложения')
  ) AS r (N, Name)
 WHERE NOT EXISTS (SELECT 1 FROM DefRights d WHERE COALESCE(d.path, '') = 'Справочники' AND d.name = r.Name)
   AND NOT EXISTS (SELECT 1 FROM DefRights d WHERE d.rkey = 2000000100 + r.N);

-- Line table, the column naming the document, a column and value picking the documents of one
-- table where lines of several kinds of document share one table, the document table, and the
-- document's column the line names where it is not the document's key.
DROP FUNCTION IF EXISTS AmbLineMap();
