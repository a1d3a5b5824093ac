-- More references follow the rights of their windows: the budgets, the budget classification,
-- the account groups, the classifiers of purchases, the cost codes, the centres, the expense
-- articles and their analytics, the objects' properties, the privileges, the assets' codes and
-- the employees' references with user codes; seeded, as the others, with every action.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp)
SELECT 2000000100 + r.N, r.Name, 'Справочники', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Удаление', 0
  FROM (VALUES
    (38, 'Бюджеты'), (39, 'Коды бюджетной классификации'), (40, 'Группы счетов'), (41, 'ОКДП'), (42, 'ОКПД'),
    (43, 'Приказ №273'), (44, 'Справочник ШПЗ'), (45, 'ЦОУ'), (46, 'Статьи расходов'), (47, 'Аналитика'),
    (48, 'Свойства объектов'), (49, 'Льготы'), (50, 'Шифры аналитического учета ОС'), (51, 'Шифры оборудования ОС'),
    (52, 'Звания'), (53, 'Службы'), (54, 'Категории работников')
  ) AS r (N, Name)
 WHERE NOT EXISTS (SELECT 1 FROM DefRights d WHERE COALESCE(d.path, '') = 'Справочники' AND d.name = r.Name)
   AND NOT EXISTS (SELECT 1 FROM DefRights d WHERE d.rkey = 2000000100 + r.N);
