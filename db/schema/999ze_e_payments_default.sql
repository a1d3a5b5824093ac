-- The e-payments' right, where it was seeded, defaults to viewing alone, as the programs take it
-- when it is missing.
UPDATE DefRights SET defval = 'Просмотр'
 WHERE rkey = 2000000039 AND path = 'Договорная' AND name = 'Электронные платежи'
   AND defval = 'Просмотр;Добавление;Изменение;Удаление;Настройка;Импорт;Экспорт';
