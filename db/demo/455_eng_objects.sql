-- Demo rows of eng: the rights of the technical part for the administrator, consoles, sections
-- and call signs, a servicing organisation, alarm equipment kinds, and a tree of guarded objects
-- on three levels with flats beside it, in all four states, linked to agreements of their own
-- (keys from 5000 up), with work desks and signed equipment.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES
  (4590, 'Объекты', 'Техническая', 2, 'Нет доступа;Просмотр;Изменение', 'Нет доступа', 0),
  (4591, 'Квартиры', 'Техническая', 2, 'Нет доступа;Просмотр;Изменение', 'Нет доступа', 0),
  (4592, 'Кросс', 'Техническая', 2, 'Нет доступа;Просмотр;Изменение', 'Нет доступа', 0),
  (4593, 'Ложные сработки', 'Техническая', 2, 'Нет доступа;Просмотр;Изменение', 'Нет доступа', 0),
  (4594, 'Акты обследований', 'Техническая', 2, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр', 0),
  (4595, 'Экспорт тех.объектов', 'Техническая', 2, 'Нет;Да', 'Нет', 0)
ON CONFLICT DO NOTHING;

INSERT INTO UsrRights (usr, defcode, value)
SELECT v.usr, v.defcode, v.value
  FROM (VALUES (1, 4590, 'Изменение'), (1, 4591, 'Изменение'), (1, 4592, 'Изменение'), (1, 4593, 'Изменение'),
               (1, 4594, 'Удаление'), (1, 4595, 'Да')) AS v(usr, defcode, value)
 WHERE NOT EXISTS (SELECT 1 FROM UsrRights r WHERE r.usr = v.usr AND r.defcode = v.defcode);

INSERT INTO reference (code, type, shifr, name, del)
SELECT v.code, v.type, v.shifr, v.name, 0
  FROM (VALUES (5001, 'ПЦН', 'П1', 'ПЦН Центральный'), (5002, 'ПЦН', 'П2', 'ПЦН Северный'),
               (5011, 'участки', 'У1', 'Участок 1'), (5012, 'участки', 'У2', 'Участок 2'),
               (5021, 'позывные', 'Б', 'Береза'), (5022, 'позывные', 'К', 'Клен'),
               (5031, 'agrcau', 'МОНТ', 'Монтаж оборудования'),
               (5041, 'рег.раб.', 'ТО-1', 'Ежемесячное техническое обслуживание'),
               (5042, 'рег.раб.', 'ТО-2', 'Ежеквартальная проверка шлейфов'),
               (5043, 'замер', 'СОПР', 'Сопротивление шлейфа'),
               (5044, 'к.точки', 'ДВЕРЬ', 'Металлическая дверь'),
               (5045, 'к.точки', 'РЕШ', 'Решетки на окнах'),
               (5046, 'ПРИЧСРАБ', 'НЕИСП', 'Неисправность оборудования'),
               (5047, 'ПРИЧСРАБ', 'ПЕРС', 'Ошибка персонала'),
               (5048, 'СОСТЛАМП', 'ГОР', 'Горит'),
               (5049, 'СОСТЛАМП', 'НЕГОР', 'Не горит'),
               (5050, 'ИСТСИГНЛ', 'ПУЛЬТ', 'Пульт централизованного наблюдения'),
               (5051, 'ИСТСИГНЛ', 'ТЕЛ', 'Телефонный звонок'),
               (5052, 'ПРИНМЕРЫ', 'ГЗ', 'Выезд группы задержания'),
               (5053, 'ПРИНМЕРЫ', 'ЗВОН', 'Звонок ответственному лицу'),
               (5054, 'ЗОНАСРАБ', 'ВХОД', 'Входная дверь'),
               (5055, 'ЗОНАСРАБ', 'ОКНО', 'Окна первого этажа')) AS v(code, type, shifr, name)
 WHERE NOT EXISTS (SELECT 1 FROM reference r WHERE r.code = v.code);

INSERT INTO Firm (code, shifr, name, del, path, flggrp, Kind) VALUES
  (5001, 'ОХР', 'ООО "Охранные системы"', 0, '\', '', 0)
ON CONFLICT DO NOTHING;
INSERT INTO EngWhoSrv (FrmCode, FGUP) VALUES (5001, 0) ON CONFLICT DO NOTHING;

-- The alarm equipment kinds are nomenclature of kind 2 with their side rows.
INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, edizm, CodeIzm, nomType) VALUES
  (5001, 'ППК-20', 'Прибор приемно-контрольный "Сигнал-20"', 0, '\', '', 'шт', 1, 2),
  (5002, 'ИО-102', 'Извещатель охранный магнитоконтактный ИО 102', 0, '\', '', 'шт', 1, 2)
ON CONFLICT DO NOTHING;
INSERT INTO nomops (nomcode, opstype, UU, InUU, BaseUU, BaseCnt, OtherUU, OtherCnt) VALUES
  (5001, 2, 1.0, 0.2, 0.5, 5, 0.1, 5),
  (5002, 1, 0.1, 0, 0, 0, 0, 0)
ON CONFLICT DO NOTHING;

-- The tree: 5001 bank > 5002 cash office > 5003 safe room; 5004 shopping centre > 5005 shop;
-- 5006 warehouse (removed); 5007 pharmacy (never taken under guard); flats 5011-5014.
INSERT INTO EngObj (ObjKey, Kind, Path, Name, FlgRoom, OwnCode, TwnCode, RgnCode, StrCode, BldNum, EntNum, FlrNum, AprNum,
                    PcnCode, PrtCode, WhoSrvCode, BegDate, InspNum, MountDate, MHIG, Porsh, Penetrate, Comm)
SELECT v.* FROM (VALUES
  (5001, 1, '',                 'Банк "Прикамский"',  1, 4502, 21, 31, 11, '2',  '',  '1', '',   5001, 5011, 5001, DATE '2025-02-01', 2, DATE '2025-01-20', 0, 'С ул. Ленина', 'Окна первого этажа', NULL),
  (5002, 1, '    5001',         'Касса',              2, 4502, 21, 31, 11, '2',  '',  '1', '',   5001, 5011, 5001, DATE '2025-02-01', 1, DATE '2025-01-20', 0, NULL, NULL, NULL),
  (5003, 1, '    5001    5002', 'Хранилище',          2, 4502, 21, 31, 11, '2',  '',  '-1', '',  5001, 5011, 5001, DATE '2025-03-01', 0, DATE '2025-02-25', 0, NULL, 'Вентиляция', NULL),
  (5004, 1, '',                 'ТЦ "Северный"',      1, 4501, 21, 33, 14, '1',  '',  '',  '',   5002, 5012, 5001, DATE '2025-02-01', 1, DATE '2025-01-15', 0, NULL, NULL, 'Три входа'),
  (5005, 1, '    5004',         'Магазин "Книги"',    2, 4501, 21, 33, 14, '1',  '',  '2', '',   5002, 5012, 5001, DATE '2025-04-01', 0, NULL,              0, NULL, NULL, NULL),
  (5006, 1, '',                 'Склад',              1, 4503, 21, 32, 13, '7',  '',  '',  '',   5002, 5012, 0,    DATE '2024-07-01', 1, DATE '2024-06-20', 0, NULL, NULL, NULL),
  (5007, 1, '',                 'Аптека',             1, 4501, 21, 31, 12, '15', '',  '',  '',   5001, 5011, 0,    DATE '2025-12-01', 0, NULL,              0, NULL, NULL, NULL),
  (5011, 2, '',                 'проспект Мира 10-5', 1, 4501, 21, 31, 14, '10', '1', '2', '5',  5001, 5011, 5001, DATE '2025-03-01', 0, DATE '2025-02-20', 1, NULL, NULL, NULL),
  (5012, 2, '',                 'улица Ленина 7-12',  1, 4502, 21, 31, 11, '7',  '2', '4', '12', 5001, 5011, 5001, DATE '2025-03-01', 0, NULL,              0, NULL, NULL, NULL),
  (5013, 2, '',                 'улица Ёлочная 3-44', 1, 4503, 21, 32, 12, '3',  '3', '9', '44', 5002, 5012, 0,    DATE '2024-09-01', 0, NULL,              0, NULL, NULL, NULL),
  (5014, 2, '',                 'улица Еловая 18-2',  1, 4504, 21, 32, 13, '18', '1', '1', '2',  5002, 5012, 0,    DATE '2025-12-01', 0, NULL,              0, NULL, NULL, NULL)
) AS v
 WHERE NOT EXISTS (SELECT 1 FROM EngObj WHERE ObjKey BETWEEN 5001 AND 5099);
SELECT setval(pg_get_serial_sequence('engobj', 'objkey'), GREATEST((SELECT max(ObjKey) FROM EngObj), 1));

-- States: 16 on guard, 32 suspended, 48 removed; 5007 and 5014 stay preliminary (0).
INSERT INTO EngHst (ObjCode, CluCode, HstDate, CauCode, Oper)
SELECT v.* FROM (VALUES
  (5001, 0, DATE '2025-02-01', 5031, 0), (5002, 0, DATE '2025-02-01', 5031, 0), (5003, 0, DATE '2025-03-01', 5031, 0),
  (5004, 0, DATE '2025-02-01', 5031, 0), (5004, 0, DATE '2025-09-01', 5031, 2), (5005, 0, DATE '2025-04-01', 5031, 0),
  (5006, 0, DATE '2024-07-01', 5031, 0), (5006, 0, DATE '2025-06-30', 5031, 3),
  (5011, 0, DATE '2025-03-01', 5031, 0), (5012, 0, DATE '2025-03-01', 5031, 0), (5012, 0, DATE '2025-10-01', 5031, 2),
  (5013, 0, DATE '2024-09-01', 5031, 0), (5013, 0, DATE '2025-05-31', 5031, 3)
) AS v(ObjCode, CluCode, HstDate, CauCode, Oper)
 WHERE NOT EXISTS (SELECT 1 FROM EngHst WHERE ObjCode BETWEEN 5001 AND 5099);

-- Agreements of the objects and their agreement objects, linked to the objects as a whole.
INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, BegDate, CorSpr, CorCode, CurStat, CurDate, SgnDate, HstCode)
SELECT v.* FROM (VALUES
  (5001, 1, 4501, 'Т-101', DATE '2025-01-25', 1, 4502, 16, DATE '2025-02-01', DATE '2025-02-01', 0),
  (5002, 1, 4501, 'Т-102', DATE '2025-01-25', 1, 4501, 32, DATE '2025-09-01', DATE '2025-02-01', 0),
  (5011, 2, 4502, 'К-201', DATE '2025-02-25', 2, 4501, 16, DATE '2025-03-01', DATE '2025-03-01', 0),
  (5012, 2, 4502, 'К-202', DATE '2025-02-25', 2, 4502, 32, DATE '2025-10-01', DATE '2025-03-01', 0)
) AS v
 WHERE NOT EXISTS (SELECT 1 FROM AgrHdr WHERE AgrKey BETWEEN 5001 AND 5099);
-- Their executor is the guarding department of setl's demo.
UPDATE AgrHdr SET RecCode = 4500 WHERE AgrKey BETWEEN 5001 AND 5099 AND RecCode IS NULL
   AND EXISTS (SELECT 1 FROM Firm WHERE code = 4500);
INSERT INTO AgrObj (ObjKey, AgrCode, Kind, ObjName, SgnDate)
SELECT v.* FROM (VALUES
  (5001, 5001, 1, 'Банк', DATE '2025-02-01'), (5002, 5002, 1, 'Торговый центр', DATE '2025-02-01'),
  (5011, 5011, 2, 'Квартира', DATE '2025-03-01'), (5012, 5012, 2, 'Квартира', DATE '2025-03-01')
) AS v
 WHERE NOT EXISTS (SELECT 1 FROM AgrObj WHERE ObjKey BETWEEN 5001 AND 5099);
INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SgnDate, SqnStat, Phone)
SELECT v.* FROM (VALUES (5011, 5011, 0, DATE '2025-03-01', 0, '231-45-01'), (5012, 5012, 0, DATE '2025-03-01', 0, '231-45-02')) AS v
 WHERE NOT EXISTS (SELECT 1 FROM AgrObjSch WHERE AgrCode BETWEEN 5001 AND 5099);
INSERT INTO EngObjCluMns (EngObjCode, EngCluCode, AgrObjLstCode)
SELECT v.* FROM (VALUES (5001, 0, 5001), (5004, 0, 5002), (5011, 0, 5011), (5012, 0, 5012)) AS v(o, c, a)
 WHERE NOT EXISTS (SELECT 1 FROM EngObjCluMns WHERE EngObjCode BETWEEN 5001 AND 5099);
SELECT setval(pg_get_serial_sequence('agrhdr', 'agrkey'), GREATEST((SELECT max(AgrKey) FROM AgrHdr), 1));
SELECT setval(pg_get_serial_sequence('agrobj', 'objkey'), GREATEST((SELECT max(ObjKey) FROM AgrObj), 1));

-- Equipment: the bank's work desk (a control panel, a loop under it, two detectors on the loop)
-- and its signing; the shopping centre's signed panel.
INSERT INTO EngObjApr (AprKey, ObjCode, HstCode, UniCode, GrpCode, FlgGrp, AgrObjCode, NomCode, Qnt, Wgh, GrpWgh, LoopLen)
SELECT v.* FROM (VALUES
  (5001, 5001, 0, 5001, 0,    1, 5001, 5001, 1, 1.0, 1.6, 0),
  (5002, 5001, 0, 5002, 5001, 2, 5001, 0,    1, 0,   0.6, 40),
  (5003, 5001, 0, 5003, 5002, 1, 5001, 5002, 2, 0.2, 0.2, 0),
  (5011, 5001, 5001, 5001, 0, 1, 5001, 5001, 1, 1.0, 1.6, 0),
  (5021, 5004, 5002, 5021, 0, 1, 5002, 5001, 1, 1.0, 1.0, 0)
) AS v
 WHERE NOT EXISTS (SELECT 1 FROM EngObjApr WHERE ObjCode BETWEEN 5001 AND 5099);
INSERT INTO EngObjHst (HstKey, GrpCode, AgrCode, ObjCode, HstDate, CauCode, Comm, Wgh)
SELECT v.* FROM (VALUES (5001, 5001, 0, 5001, DATE '2025-02-01', 5031, 'Монтаж', 1.6),
                        (5002, 5002, 0, 5004, DATE '2025-02-01', 5031, 'Монтаж', 1.0)) AS v
 WHERE NOT EXISTS (SELECT 1 FROM EngObjHst WHERE ObjCode BETWEEN 5001 AND 5099);
SELECT setval(pg_get_serial_sequence('engobjapr', 'aprkey'), GREATEST((SELECT max(AprKey) FROM EngObjApr), 1));
SELECT setval(pg_get_serial_sequence('engobjhst', 'hstkey'), GREATEST((SELECT max(HstKey) FROM EngObjHst), 1));

-- A fitter on the bank.
INSERT INTO EngObjPrs (GrpCode, EmpCode, ObjCode, BegDate)
SELECT 1, 4501, 5001, DATE '2025-02-01'
 WHERE NOT EXISTS (SELECT 1 FROM EngObjPrs WHERE ObjCode BETWEEN 5001 AND 5099);
