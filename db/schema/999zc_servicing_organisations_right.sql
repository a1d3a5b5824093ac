-- The servicing organisations follow the right of their reference window, seeded with every
-- action.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp)
SELECT 2000000175, 'Обслуживающие организации', 'Справочники', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Удаление', 0
 WHERE NOT EXISTS (SELECT 1 FROM DefRights d WHERE COALESCE(d.path, '') = 'Справочники' AND d.name = 'Обслуживающие организации')
   AND NOT EXISTS (SELECT 1 FROM DefRights d WHERE d.rkey = 2000000175);
