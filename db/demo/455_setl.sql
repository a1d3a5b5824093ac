-- Demo rows of setl's workstation: the contract rights of the administrator, the main
-- parameters row, the installation's budget income code and the payment-document texts.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES
  (450, 'Договорная', '', 0, NULL, NULL, 1),
  (451, 'Договоры с юр.лицами', 'Договорная', 2, 'Нет доступа;Просмотр;Изменение;Подписание', 'Нет доступа', 0),
  (452, 'Договоры с физ.лицами', 'Договорная', 2, 'Нет доступа;Просмотр;Изменение;Подписание', 'Нет доступа', 0),
  (453, 'Требования', 'Договорная', 2, 'Нет доступа;Просмотр;Изменение;Формирование', 'Нет доступа', 0),
  (454, 'Платежи от юр.лиц', 'Договорная', 2, 'Нет доступа;Просмотр;Изменение;Удаление', 'Нет доступа', 0),
  (455, 'Платежи от физ.лиц', 'Договорная', 2, 'Нет доступа;Просмотр;Изменение;Удаление', 'Нет доступа', 0),
  (456, 'Настройка', 'Договорная', 3, 'Общие параметры;Платежи;Строки параметров', '', 0),
  (457, 'Электронные платежи', 'Договорная', 3, 'Просмотр;Добавление;Изменение;Удаление;Настройка;Импорт;Экспорт',
      'Просмотр', 0),
  (458, 'Техническая', '', 0, NULL, NULL, 1)
ON CONFLICT DO NOTHING;

INSERT INTO UsrRights (usr, defcode, value)
SELECT v.usr, v.defcode, v.value
  FROM (VALUES (1, 451, 'Подписание'), (1, 452, 'Подписание'), (1, 453, 'Формирование'), (1, 454, 'Удаление'),
               (1, 455, 'Удаление'), (1, 456, 'Общие параметры;Платежи;Строки параметров'),
               (1, 457, 'Просмотр;Добавление;Изменение;Удаление;Настройка;Импорт;Экспорт')) AS v(usr, defcode, value)
 WHERE NOT EXISTS (SELECT 1 FROM UsrRights r WHERE r.usr = v.usr AND r.defcode = v.defcode);

INSERT INTO AgrMainPars (DayInMonth, HolInMonth, Town, Regn, Firm, CodeRec, PlnCode, TimeCode, QuitsType, AObjFromTObj)
SELECT 30, 8, 0, 0, 0, 0, 0, 0, 0, 0
 WHERE NOT EXISTS (SELECT 1 FROM AgrMainPars);

-- The budget income code of this installation, the default of the payment purpose.
INSERT INTO AmbIniFile (Section, Name, Value)
SELECT 'Setl', 'DefKodDohName', '18811301080017000130'
 WHERE NOT EXISTS (SELECT 1 FROM AmbIniFile WHERE Section = 'Setl' AND Name = 'DefKodDohName');

INSERT INTO AgrParStr (Section, Name, Value)
SELECT v.s, v.n, v.v
  FROM (VALUES ('Параметры платежных документов', 'Вид платежа', 'электронно'),
               ('Параметры платежных документов', 'Очередность платежа', '5'),
               ('Настройка параметров перечня', 'Обозначение итоговой суммы', 'Итого по договору')) AS v(s, n, v)
 WHERE NOT EXISTS (SELECT 1 FROM AgrParStr p WHERE p.Section = v.s AND p.Name = v.n);
