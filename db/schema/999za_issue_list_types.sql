-- The types of issue lists and their columns follow the right of the types' reference window,
-- seeded with every action.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp)
SELECT 2000000174, 'Типы раздаточных ведомостей', 'Справочники', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Удаление', 0
 WHERE NOT EXISTS (SELECT 1 FROM DefRights d WHERE COALESCE(d.path, '') = 'Справочники' AND d.name = 'Типы раздаточных ведомостей')
   AND NOT EXISTS (SELECT 1 FROM DefRights d WHERE d.rkey = 2000000174);
