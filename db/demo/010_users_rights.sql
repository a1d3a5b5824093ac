-- Demo users and rights: the administrator, the accounting group with one clerk, and a small
-- tree of rights that shows the group's values and the user's own values at work.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'admin') THEN
    CREATE ROLE admin LOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'buh') THEN
    CREATE ROLE buh NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'buh1') THEN
    CREATE ROLE buh1 LOGIN;
  END IF;
END
$$;
GRANT amb_user TO buh1;
GRANT buh TO buh1;

INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm, IsGrp) VALUES
  (1, 'admin', 'admin', 'Администратор', 0),
  (2, 'buh', 'buh', 'Бухгалтерия', 1),
  (3, 'buh1', 'buh1', 'Бухгалтер', 0)
ON CONFLICT DO NOTHING;

INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES
  (1, 'Справочники', '', 0, NULL, NULL, 1),
  (2, 'Редакция шаблонов отчетов', 'Справочники', 1, NULL, 'Нет', 0),
  (3, 'Банки', 'Справочники', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Просмотр', 0),
  (4, 'Документы', '', 0, NULL, NULL, 1),
  (5, 'Платежные поручения', 'Документы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт;Импорт',
      'Просмотр;Печать', 0),
  (6, 'Подпись руководителя', 'Документы', 4, NULL, '', 0)
ON CONFLICT DO NOTHING;

INSERT INTO UsrRights (usr, defcode, value) VALUES
  (1, 2, 'Да'),
  (1, 3, 'Удаление'),
  (1, 5, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт;Импорт'),
  (2, 3, 'Изменение'),
  (2, 5, 'Просмотр;Добавление;Изменение;Печать'),
  (3, 6, 'Иванов И.И.');

-- tender: the clerk buh1 keeps the procurements and their claims.
INSERT INTO UsrRights (usr, defcode, value) VALUES
  (3, 391, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт'),
  (3, 392, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт');

-- setl: the clerk buh1 keeps the centre's contracts, their demands and payments, the electronic
-- payments, and the objects and flats the contracts guard; the program's settings stay the
-- administrator's.
INSERT INTO UsrRights (usr, defcode, value) VALUES
  (3, 451, 'Подписание'),
  (3, 452, 'Подписание'),
  (3, 453, 'Формирование'),
  (3, 454, 'Удаление'),
  (3, 455, 'Удаление'),
  (3, 457, 'Просмотр;Добавление;Изменение;Удаление;Импорт;Экспорт');
-- (the objects and flats, 4590 and 4591, are given with eng's rights below)

-- buh1 works at the city centre, where the demo documents are, his own value over his group's.
INSERT INTO UsrRights (usr, defcode, value) VALUES (3, 101, 'Город');

-- eng: the clerk buh1 keeps the technical part, its objects, flats, cross, false alarms,
-- inspection acts and the export of objects.
INSERT INTO UsrRights (usr, defcode, value) VALUES
  (3, 4590, 'Изменение'), (3, 4591, 'Изменение'), (3, 4592, 'Изменение'), (3, 4593, 'Изменение'),
  (3, 4594, 'Удаление'), (3, 4595, 'Да');

-- assets: buh1 keeps the asset register, its cards, movements, settings and wear.
INSERT INTO UsrRights (usr, defcode, value) VALUES
  (3, 401, 'Просмотр;Добавление;Изменение;Удаление'), (3, 402, 'Просмотр;Добавление;Изменение;Удаление'),
  (3, 403, 'Удаление'), (3, 404, 'Изменение'), (3, 405, 'Удаление'), (3, 406, 'Да'), (3, 407, 'Да'),
  (3, 408, 'Просмотр;Добавление;Изменение;Удаление;Импорт;Экспорт');

-- invoice: buh1 keeps the invoices and payments and imports them into the state payments system.
INSERT INTO UsrRights (usr, defcode, value) VALUES
  (3, 381, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт'),
  (3, 382, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт'), (3, 383, 'Да');

-- clr: buh1 is the settlement centre's chief operator.
INSERT INTO UsrRights (usr, defcode, value) VALUES (3, 471, 'Главный оператор');
