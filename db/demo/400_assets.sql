-- Demo rows of the assets program: the workplace "04" of the city head centre with its
-- calculation period on the chart "ПЛАН", the asset codes, and ten cards (two written off).
INSERT INTO wrkplace (place, name, GrpPlace)
SELECT '04', 'Учет основных средств', 'СЧЕТА'
 WHERE NOT EXISTS (SELECT 1 FROM wrkplace WHERE place = '04');

INSERT INTO subdivision (shifr, name, Del, path, flggrp)
SELECT v.shifr, v.name, 0, '\', ' '
  FROM (VALUES ('ОС-1', 'Администрация'), ('ОС-2', 'Хозяйственный отдел')) AS v(shifr, name)
 WHERE NOT EXISTS (SELECT 1 FROM subdivision WHERE shifr = v.shifr);

INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic, del, path, flggrp, FlgRsp, Reg)
VALUES (4001, '401', 'Смирнов', 'Андрей', 'Петрович', 0, '\', ' ', 1, 20), (4002, '402', 'Кузнецова', 'Ольга', 'Ивановна', 0, '\', ' ', 1, 20)
ON CONFLICT DO NOTHING;

INSERT INTO mfRefs (Spr, Code, Name, Del) VALUES
  (10, 1, 'Машины и оборудование', 0), (10, 2, 'Транспортные средства', 0), (10, 3, 'Производственный инвентарь', 0),
  (12, 1, 'Вычислительная техника', 0), (12, 2, 'Оргтехника', 0)
ON CONFLICT DO NOTHING;

-- Movement types, revaluation groups and payment document types of the register.
INSERT INTO reference (code, type, shifr, name, del) VALUES
  (4101, 'ДВИЖ ОС', '1', 'Поступление', 0), (4102, 'ДВИЖ ОС', '2', 'Внутреннее перемещение', 0),
  (4103, 'ДВИЖ ОС', '3', 'Списание', 0), (4104, 'Revalue', '1', 'Здания и сооружения', 0),
  (4105, 'Revalue', '2', 'Машины и оборудование', 0), (4106, 'PDocType', '1', 'Платежное поручение', 0)
ON CONFLICT DO NOTHING;

INSERT INTO MfAmrGroups (Id, Shifr, Name, Del, BegYear, EndYear) VALUES
  (2, '2', 'Вторая группа (свыше 2 до 3 лет)', 0, 2, 3), (3, '3', 'Третья группа (свыше 3 до 5 лет)', 0, 3, 5),
  (5, '5', 'Пятая группа (свыше 7 до 10 лет)', 0, 7, 10)
ON CONFLICT DO NOTHING;

INSERT INTO MfAmrShifr (Id, Shifr, Name, Del, AmrGroup) VALUES
  (1, '48000', 'Вычислительная техника', 0, 2), (2, '50000', 'Легковые автомобили', 0, 3), (3, '70000', 'Мебель', 0, 5)
ON CONFLICT DO NOTHING;

INSERT INTO BuhShz (Code, Name, Account) VALUES
  (1, 'Содержание аппарата', '401.20'), (2, 'Хозяйственные расходы', '401.20')
ON CONFLICT DO NOTHING;

INSERT INTO MFIniFile (Section, Name, Value)
SELECT 'Рабочее место20 04\ПЛАН', 'Расчетный период', '01.11.2026'
 WHERE NOT EXISTS (SELECT 1 FROM MFIniFile WHERE Section = 'Рабочее место20 04\ПЛАН' AND Name = 'Расчетный период');

INSERT INTO MFCard (OfcKey, OfcNum, InvNum, Name, Maker, Model, SerNum, BegDate, AmrMY, LastMY, Oftype, Account, AccLoss,
                    AnlCode, EqpCode, AmrCode, AmrGroup, AmrMonth, AmrNormCur, LosCode, Cost, Loss, FlgNoCalc, FlgExit, ExitMY,
                    SbdCode, EmpCode, BudCode, Place, Plan_Id, Reg, Comm)
SELECT 0, v.num, v.inv, v.name, v.maker, v.model, v.ser, v.beg::timestamp, v.amr::timestamp, '2026-10-01', v.oftype, '101.3', '104.3',
       v.anl, v.eqp, v.amrcode, v.grp, v.months, round(1200.0 / v.months, 3), v.los, v.cost, v.loss, 0, v.flgexit,
       CASE WHEN v.flgexit = 1 THEN TIMESTAMP '2026-09-01' END,
       (SELECT keysbd FROM subdivision WHERE shifr = v.sbd), v.emp, 1, '04', 'ПЛАН', 20, v.comm
  FROM (VALUES
    (1, '0101340001', 'Компьютер персональный', 'Аквариус', 'Pro E50', 'A5012', '2024-02-15', '2024-03-01', 1, 1, 1, 1, 2, 36, 1, 54300.00, 48266.67, 0, 'ОС-1', 4001, ''),
    (2, '0101340002', 'Компьютер персональный', 'Аквариус', 'Pro E50', 'A5013', '2024-02-15', '2024-03-01', 1, 1, 1, 1, 2, 36, 1, 54300.00, 48266.67, 0, 'ОС-1', 4001, ''),
    (3, '0101340003', 'Принтер лазерный', 'Пантум', 'P3010', 'P301', '2025-06-10', '2025-07-01', 1, 1, 2, 1, 2, 36, 1, 18950.00, 8422.22, 0, 'ОС-1', 4002, ''),
    (4, '0101350001', 'Автомобиль легковой', 'ГАЗ', 'Волга', 'X9631', '2022-04-20', '2022-05-01', 2, 2, NULL, 2, 3, 60, 2, 985000.00, 870083.33, 0, 'ОС-2', 4002, 'Гараж'),
    (5, '0101360001', 'Стол письменный', 'Шатура', 'СП-12', NULL, '2021-01-12', '2021-02-01', 1, 3, NULL, 3, 5, 120, 2, 12400.00, 7336.67, 0, 'ОС-2', 4002, ''),
    (6, '0101360002', 'Шкаф для документов', 'Шатура', 'ШД-4', NULL, '2021-01-12', '2021-02-01', 1, 3, NULL, 3, 5, 120, 2, 16800.00, 9940.00, 0, 'ОС-2', 4002, ''),
    (7, '0101340004', 'Сервер', 'Крафтвэй', 'TS-200', 'K2001', '2023-09-05', '2023-10-01', 1, 1, 1, 1, 2, 36, 1, 312000.00, 312000.00, 0, 'ОС-1', 4001, 'Серверная'),
    (8, '0101340005', 'Копировальный аппарат', 'Кэнон', 'IR2520', 'C2520', '2025-11-18', '2025-12-01', 1, 1, 2, 1, 2, 36, 1, 86500.00, 26430.56, 0, 'ОС-1', 4002, ''),
    (9, '0101340006', 'Монитор', 'Самсунг', 'S24', 'S2401', '2019-03-11', '2019-04-01', 1, 1, 1, 1, 2, 36, 1, 11900.00, 11900.00, 1, 'ОС-1', 4001, 'Списан'),
    (10, '0101360003', 'Кресло офисное', 'Бюрократ', 'Ч-808', NULL, '2018-05-22', '2018-06-01', 1, 3, NULL, 3, 5, 120, 2, 6200.00, 6200.00, 1, 'ОС-2', 4002, 'Списано'))
    AS v(num, inv, name, maker, model, ser, beg, amr, oftype, anl, eqp, amrcode, grp, months, los, cost, loss, flgexit, sbd, emp, comm)
 WHERE NOT EXISTS (SELECT 1 FROM MFCard WHERE Place = '04' AND Reg = 20);

-- The November charge of the live cards of the register, the month of its stored period.
INSERT INTO MFLoss (OfcCode, OfcNum, Name, Oftype, InvNum, SbdCode, EmpCode, Account, AccLoss, AnlCode, LosCode, EqpCode,
                    AmrCode, AmrGroup, AmrMonth, AmrNormCur, Cost, Loss, FlgNoCalc, FlgRace, FlgExit, LastMY, LastMon, LastSum,
                    Race, RaceMY, LastNorm, Place, CalcMY)
SELECT OfcKey, OfcNum, Name, Oftype, InvNum, SbdCode, EmpCode, Account, AccLoss, AnlCode, LosCode, EqpCode,
       AmrCode, AmrGroup, AmrMonth, AmrNormCur, Cost, LEAST(Loss, Cost - ROUND(Cost / AmrMonth, 2)), 0, 0, 0,
       TIMESTAMP '2026-10-01', 1, LEAST(ROUND(Cost / AmrMonth, 2), Loss), 0, 0, ROUND(1200.0 / AmrMonth, 3), Place,
       TIMESTAMP '2026-11-01'
  FROM MFCard
 WHERE Place = '04' AND Reg = 20 AND Plan_Id = 'ПЛАН' AND COALESCE(FlgExit, 0) = 0 AND AmrMonth > 0 AND Loss < Cost
ON CONFLICT DO NOTHING;

-- The administrator's rights of the asset register: every section in full.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES
  (400, 'Основные средства', '', 0, NULL, NULL, 1),
  (401, 'Картотека', 'Основные средства', 3, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр', 0),
  (402, 'Краткая инд. характеристика', 'Основные средства', 3, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр', 0),
  (403, 'Движение', 'Основные средства', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Нет доступа', 0),
  (404, 'Общая настройка', 'Основные средства', 2, 'Нет доступа;Просмотр;Изменение', 'Нет доступа', 0),
  (405, 'Начисленный износ', 'Основные средства', 2, 'Нет доступа;Просмотр;Начисление;Удаление', 'Нет доступа', 0),
  (406, 'Обновление справочника ОС', 'Основные средства', 1, NULL, 'Нет', 0),
  (407, 'Правка комментария в картотеке', 'Основные средства', 1, NULL, 'Нет', 0),
  (408, 'Excel отчеты', 'Основные средства', 3, 'Просмотр;Добавление;Изменение;Удаление;Импорт;Экспорт', 'Просмотр', 0)
ON CONFLICT DO NOTHING;

INSERT INTO UsrRights (usr, defcode, value)
SELECT v.usr, v.defcode, v.value
  FROM (VALUES (1, 401, 'Просмотр;Добавление;Изменение;Удаление'), (1, 402, 'Просмотр;Добавление;Изменение;Удаление'),
               (1, 403, 'Удаление'), (1, 404, 'Изменение'), (1, 405, 'Удаление'), (1, 406, 'Да'), (1, 407, 'Да'),
               (1, 408, 'Просмотр;Добавление;Изменение;Удаление;Импорт;Экспорт')) AS v(usr, defcode, value)
 WHERE NOT EXISTS (SELECT 1 FROM UsrRights r WHERE r.usr = v.usr AND r.defcode = v.defcode);

-- The accounts of the cards: cost and wear of non-residential premises.
INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, SrcFin, ByCosgu, Del) VALUES
  ('ПЛАН', '104', '104', 'Амортизация', 1, 1, 0, 1, 0, 0),
  ('ПЛАН', '104.3', '3', 'Амортизация нежилых помещений', 0, 1, 0, 1, 0, 0)
ON CONFLICT DO NOTHING;

-- The objects of references 8 and 160 (stock is written off to them): three of the cards and the
-- car, with the car's make and operation group.
INSERT INTO reference (code, type, shifr, name, del) VALUES
  (4001, 'avtype', 'ГАЗ', 'ГАЗ', 0),
  (4002, 'avgroups', 'ЛЕГК', 'Легковые служебные', 0)
ON CONFLICT DO NOTHING;

INSERT INTO OfCard (keyOfc, path, flggrp, shifr, name, del, OfType, Plan_Id, Reg, begdate, CodeEmp, gosnum, AvType, AvGrp) VALUES
  (1, '\', ' ', '0101340001', 'Компьютер персональный', 0, 1, 'ПЛАН', 20, '2024-02-15', 4001, NULL, NULL, NULL),
  (3, '\', ' ', '0101340003', 'Принтер лазерный', 0, 1, 'ПЛАН', 20, '2025-06-10', 4002, NULL, NULL, NULL),
  (4, '\', ' ', '0101350001', 'Автомобиль легковой', 0, 2, 'ПЛАН', 20, '2022-04-20', 4002, 'А123ВС', 4001, 4002)
ON CONFLICT DO NOTHING;
