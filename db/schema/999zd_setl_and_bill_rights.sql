-- The rights the checks of applications, notices, bills for payment, the state payments log and
-- the objects' export marks name, seeded with the value their windows take when they find none:
-- every action for the applications and the notices, nothing for the bills for payment, "Нет"
-- for the two switches.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp)
SELECT r.Key, r.Name, r.Path, r.Kind, r.VarLst, r.DefVal, 0
  FROM (VALUES
    (2000000190, 'Заявления', 'Справочники', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Удаление'),
    (2000000191, 'Извещения', 'Документы', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Удаление'),
    (2000000192, 'Счета', 'Сметы', 3, 'Просмотр;Изменение;Выставление', ''),
    (2000000193, 'Импорт в ГИС ГМП', 'Инвойсы', 1, NULL, 'Нет'),
    (2000000194, 'Экспорт тех.объектов', 'Техническая', 2, 'Нет;Да', 'Нет')
  ) AS r (Key, Name, Path, Kind, VarLst, DefVal)
 WHERE NOT EXISTS (SELECT 1 FROM DefRights d WHERE COALESCE(d.path, '') = r.Path AND d.name = r.Name)
   AND NOT EXISTS (SELECT 1 FROM DefRights d WHERE d.rkey = r.Key);
