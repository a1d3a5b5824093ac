-- The procurements' and claims' rights, where they were seeded, give no action until a site sets
-- them, as the programs take them when they are missing.
UPDATE DefRights SET defval = ''
 WHERE rkey IN (2000000030, 2000000031) AND path = 'Закупки' AND name IN ('Закупки', 'Заявки')
   AND defval = 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт';
