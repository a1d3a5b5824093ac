-- The references of the technical and contract windows kept as kinds of the generic reference,
-- and the nomenclature's kinds of works and of alarm equipment, follow the rights of their
-- windows; seeded, as the others, with every action.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp)
SELECT 2000000100 + r.N, r.Name, 'Справочники', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Удаление', 0
  FROM (VALUES
    (55, 'Позывные'), (56, 'Участки'), (57, 'Причина срабатывания'), (58, 'Состояние контрольной лампы'),
    (59, 'Зоны срабатывания'), (60, 'Принятые меры'), (61, 'Причины изменения состояния'), (62, 'Тех.укрепленность'),
    (63, 'ПЦН'), (64, 'Рубежи'), (65, 'Регламентные работы'), (66, 'АТС'), (67, 'Стойки'), (68, 'Типы актов обследования'),
    (69, 'Источник сигнала'), (70, 'Замер'), (71, 'Список работ'), (72, 'Средства ОПС')
  ) AS r (N, Name)
 WHERE NOT EXISTS (SELECT 1 FROM DefRights d WHERE COALESCE(d.path, '') = 'Справочники' AND d.name = r.Name)
   AND NOT EXISTS (SELECT 1 FROM DefRights d WHERE d.rkey = 2000000100 + r.N);
