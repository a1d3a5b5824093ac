-- The demo units carry their national codes, names and symbols: the code is what the VAT
-- invoice's column 2 prints, the symbol what the stock and bill forms print.
UPDATE reference r SET shifr = u.shifr, name = u.name, StdName = u.sym
FROM (VALUES
  (1, '796', 'Штука', 'шт'),
  (2, '166', 'Килограмм', 'кг'),
  (3, '006', 'Метр', 'м'),
  (4, '055', 'Квадратный метр', 'м2'),
  (5, '112', 'Литр', 'л'),
  (6, '778', 'Упаковка', 'упак'),
  (7, '798', 'Тысяча штук', 'тыс шт'),
  (8, '798', 'Тысяча штук (старая запись)', 'тыс шт'),
  (9, '744', 'Процент', '%'),
  (10, '018', 'Погонный метр', 'пог. м')
) AS u(code, shifr, name, sym)
WHERE r.code = u.code AND r.type = 'ед.изм.';
