-- Demo rows of the common references: the centres of the database, the right that names a
-- user's own centre (the administrator works at the city head centre, the accounting group at
-- the Nagorny district's), budgets, a few budget classification codes and workplaces.
INSERT INTO AmbReg (Id, Shifr, Del, Name, FirmCode, IsClose) VALUES
  (1, '001', 0, 'ЦОУ Центрального района', NULL, 0),
  (7, '007', 0, 'ЦОУ Нагорного района', NULL, 0),
  (11, '011', 0, 'ЦОУ Лесного района', NULL, 1),
  (20, '020', 0, 'Городской ЦОУ', NULL, 0),
  (100, '100', 0, 'Головное управление', NULL, 0)
ON CONFLICT DO NOTHING;

INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES
  (100, 'ЦОУ', '', 0, NULL, NULL, 1),
  (101, 'Текущий', 'ЦОУ', 3, 'Центральный;Нагорный;Лесной;Город', '', 0)
ON CONFLICT DO NOTHING;

INSERT INTO UsrRights (usr, defcode, value) VALUES
  (1, 101, 'Город'),
  (2, 101, 'Нагорный');

INSERT INTO CouHdrRights (UsrCode, Kind) VALUES (1, 2) ON CONFLICT DO NOTHING;

INSERT INTO BuhSrcFin (Id, shifr, name, del) VALUES
  (1, '01', 'Городской бюджет', 0),
  (2, '02', 'Областной бюджет', 0),
  (3, '03', 'Федеральный бюджет', 0)
ON CONFLICT DO NOTHING;

INSERT INTO CBCRef (Shifr, Name, Del, UsrName, BegDate, EndDate) VALUES
  ('00201040000000000500', 'Функционирование местных администраций', 0, '002 04 00 500', '2020-01-01', NULL),
  ('00207020000000000500', 'Общее образование', 0, '002 07 00 500', '2020-01-01', NULL),
  ('00201040000000000244', 'Прочая закупка товаров', 0, '002 04 00 244', '2018-01-01', '2019-12-31'),
  ('00201040000000000244000', 'Прочая закупка товаров (расширенный)', 0, '002 04 00 244 000', '2021-01-01', NULL);

INSERT INTO wrkplace (place, name, GrpPlace) VALUES
  ('01', 'Бухгалтерия', 'СЧЕТА'),
  ('02', 'Касса', 'СЧЕТА'),
  ('03', 'Расчетный отдел', 'СЧЕТА');
