-- setl's coded parameter strings: the texts a contract template prints for a parameter's
-- integer value, so that "Настройка строковых параметров" has lines to edit.
INSERT INTO AgrParStr (Section, Name, Value, IntVal)
SELECT 'Строковые значения параметров', v.n, v.v, v.i
  FROM (VALUES ('Объект_Выезд группы задержания', 'без выезда группы задержания', 0),
               ('Объект_Выезд группы задержания', 'с выездом группы задержания', 1),
               ('Объект_Собака на объекте', 'собаки нет', 0),
               ('Объект_Собака на объекте', 'на объекте есть собака', 1)) AS v(n, v, i)
 WHERE NOT EXISTS (SELECT 1 FROM AgrParStr p WHERE p.Section = 'Строковые значения параметров' AND p.Name = v.n AND p.IntVal = v.i);
