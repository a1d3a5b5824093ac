-- The part of the rights tree every database needs before its first user can start a program:
-- the own centre (of a centre or of a branch), and the rights the server checks itself. A
-- site's administrator gives values to these rows; the programs' other rights take their
-- defaults until rows of their own are added.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES
  (100, 'ЦОУ', '', 0, NULL, NULL, 1),
  (101, 'Текущий', 'ЦОУ', 3,
   'Центральный;Северный;Южный;Западный;Восточный;Заречный;Нагорный;Приморский;Садовый;Заводской;Лесной;Город', '', 0),
  (110, 'Филиал', '', 0, NULL, NULL, 1),
  (111, 'Текущий', 'Филиал', 3,
   'Управление;Березовский;Васильевский;Горный;Дубравный;Еловский;Жуковский;Зеленый;Ивановский;Каменский;'
   'Луговской;Медведевский;Никольский;Озерный;Петровский;Речной;Сосновский;Троицкий;Ульяновский;Федоровский;'
   'Холмский;Черемховский;Шиловский;Яблоневский', '', 0),
  (300, 'Бланкорий', '', 0, NULL, NULL, 1),
  (301, 'Платежные поручения', 'Бланкорий', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт;Импорт',
   'Просмотр;Добавление;Изменение;Удаление', 0),
  (350, 'АРМ "Итогар"', '', 0, NULL, NULL, 1),
  (351, 'Изменение доступов к ЦОУ', 'АРМ "Итогар"', 2, 'Нет;Да', 'Нет', 0)
ON CONFLICT DO NOTHING;
