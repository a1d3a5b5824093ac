-- The operation templates and their lines follow the right of their reference window, seeded
-- with every action as the programs take it when missing.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp)
SELECT 2000000197, 'Шаблоны операций', 'Справочники', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Удаление', 0
 WHERE NOT EXISTS (SELECT 1 FROM DefRights d WHERE COALESCE(d.path, '') = 'Справочники' AND d.name = 'Шаблоны операций')
   AND NOT EXISTS (SELECT 1 FROM DefRights d WHERE d.rkey = 2000000197);
