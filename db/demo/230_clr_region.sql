-- The districts of the demo city: eleven district departments and the city itself (code 20).
INSERT INTO ClrRegion (Code, Name) VALUES
  (1, 'Центральный'),
  (2, 'Нагорный'),
  (3, 'Лесной'),
  (4, 'Заречный'),
  (5, 'Северный'),
  (6, 'Южный'),
  (7, 'Восточный'),
  (8, 'Западный'),
  (9, 'Слободской'),
  (10, 'Приокский'),
  (11, 'Заводской'),
  (20, 'Город')
ON CONFLICT DO NOTHING;
