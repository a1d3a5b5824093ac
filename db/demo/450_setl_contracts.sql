-- Demo rows of setl's contracts: agreement types of both kinds, a few owners, an inspector, the
-- guard kinds and change causes, and contracts with legal entities (objects) and with
-- individuals (flats) in all four states, each signed one with its history steps, objects,
-- object terms and guard-kind lines. Keys stay below 5000 (the technical part's demo uses the
-- keys from 5000 up).
INSERT INTO Firm (code, shifr, name, del, path, flggrp, Kind, Inn, KPP, Phone, address) VALUES
  (4501, 'ТЦ', 'ООО "Торговый центр Северный"', 0, '\', '', 0, '5906450101', '590601001', '220-45-01', 'ул. Северная, 1'),
  (4502, 'БАНК', 'АО "Прикамский банк"', 0, '\', '', 0, '5906450202', '590601001', '220-45-02', 'ул. Банковская, 2'),
  (4503, 'СКЛАД', 'ООО "Склад-Логистик"', 0, '\', '', 0, '5906450303', '590601001', '220-45-03', 'ул. Складская, 3'),
  (4500, 'ОВО', 'Отдел вневедомственной охраны', 0, '\', '', 0, '5906450000', '590601001', '220-45-00', 'ул. Охранная, 1')
ON CONFLICT DO NOTHING;

INSERT INTO Flat (keycnt, numcnt, family, Name, Patronymic, FIO, del, path, flggrp, Address, Phone) VALUES
  (4501, 'Ф4501', 'Петров', 'Иван', 'Сергеевич', 'Петров Иван Сергеевич', 0, '\', '', 'ул. Мира, 10-5', '231-45-01'),
  (4502, 'Ф4502', 'Соколова', 'Мария', 'Андреевна', 'Соколова Мария Андреевна', 0, '\', '', 'ул. Ленина, 7-12', '231-45-02'),
  (4503, 'Ф4503', 'Волков', 'Пётр', 'Ильич', 'Волков Пётр Ильич', 0, '\', '', 'ул. Садовая, 3-44', '231-45-03'),
  (4504, 'Ф4504', 'Зайцева', 'Анна', 'Павловна', 'Зайцева Анна Павловна', 0, '\', '', 'ул. Лесная, 18-2', '231-45-04')
ON CONFLICT DO NOTHING;

INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic, del, flggrp, Reg)
VALUES (4501, '4501', 'Орлов', 'Виктор', 'Николаевич', 0, 0, 20)
ON CONFLICT DO NOTHING;

INSERT INTO reference (code, type, shifr, name, del)
SELECT v.code, v.type, v.shifr, v.name, 0
  FROM (VALUES (4501, 'mnsref', 'ПЦН', 'Пультовая охрана'), (4502, 'mnsref', 'ФИЗ', 'Физическая охрана'),
               (4503, 'mnsref', 'КТС', 'Кнопка тревожной сигнализации'),
               (4511, 'agrcau', 'ЗАЯВ', 'Заявление собственника'), (4512, 'agrcau', 'ДОЛГ', 'Задолженность по оплате'))
       AS v(code, type, shifr, name)
 WHERE NOT EXISTS (SELECT 1 FROM reference r WHERE r.code = v.code);

-- Agreement types (family 0), claim types (3) and suit types (4).
INSERT INTO AgrType (AgrType_id, KeyAgrType, Shifr, Name, Kind, Agr_id) VALUES
  (4501, 4501, 'ЮЛ', 'Охрана объектов юр.лиц', 1, 0),
  (4502, 4502, 'ФЛ', 'Охрана квартир', 2, 0),
  (4521, 4521, 'ДОЛГ', 'Претензия о задолженности', 1, 3),
  (4522, 4522, 'УЩЕРБ', 'Претензия о возмещении ущерба', 1, 3),
  (4531, 4531, 'ВЗЫСК', 'Иск о взыскании долга', 1, 4)
ON CONFLICT DO NOTHING;

-- Properties of guarded objects and privileges of payment.
INSERT INTO PaxProperty (keyPrp, shifr, name, del, path, flggrp) VALUES
  (4501, 'БАНК', 'Банковское учреждение', 0, '\', ''),
  (4502, 'ТОРГ', 'Торговое предприятие', 0, '\', ''),
  (4503, 'СКЛАД', 'Складское помещение', 0, '\', '')
ON CONFLICT DO NOTHING;

INSERT INTO Privilege (ikey, keyPriv, shifr, name, prc, del) VALUES
  (4501, 4501, 'ВЕТ', 'Ветераны труда', 50, 0),
  (4502, 4502, 'ИНВ', 'Инвалиды I группы', 100, 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('privilege', 'ikey'), GREATEST((SELECT max(ikey) FROM Privilege), 1));

INSERT INTO AgrAPP (AppKey, Kind, RegNum, RegDate, Name, Address, CorSpr, CorCode) VALUES
  (4501, 1, 'З-17', DATE '2025-11-20', 'ИП Кузьмин А.В. (заявка)', 'ул. Новая, 9', 0, 0)
ON CONFLICT DO NOTHING;

-- Contracts: 4501 "9" guarded, 4502 "10" suspended, 4503 "11" terminated, 4504 "12" never signed
-- (its owner an application), all with legal entities; 4511 "9" guarded, 4512 "10" suspended,
-- 4513 "11" terminated, 4514 "12" never signed, all of flats.
INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, BegDate, EndDate, InspectCode, CorSpr, CorCode, AppCode, CurStat, CurDate,
                    SgnDate, HstCode, LstSum, ObjSum, TaxSum, TaxRate, Notabene, Account, CntClue, ParClu)
SELECT v.* FROM (VALUES
  (4501, 1, 4501, '9',  DATE '2025-01-10', DATE '2026-12-31', 4501, 1, 4501, NULL::int, 16, DATE '2025-02-01', DATE '2025-02-01', 4501, 12000.00, 12000.00, 2400.00, 20.0, '0', '40702810045010000001', NULL::int, NULL),
  (4502, 1, 4501, '10', DATE '2025-03-05', DATE '2027-03-31', 4501, 1, 4502, NULL,      32, DATE '2025-09-01', DATE '2025-04-01', 4503, 8000.00, 8000.00, 1600.00, 20.0, '1', '40702810045010000002', NULL, NULL),
  (4503, 1, 4501, '11', DATE '2024-06-01', DATE '2025-06-30', 4501, 1, 4503, NULL,      48, DATE '2025-06-30', DATE '2024-07-01', 4505, 5000.00, 5000.00, 1000.00, 20.0, '0', '40702810045010000003', NULL, NULL),
  (4504, 1, 4501, '12', DATE '2025-11-25', NULL,               4501, 0, 0,    4501,      0,  NULL,              NULL,              0,    0.00, 3000.00, 600.00, 20.0, '0', NULL, NULL, NULL),
  (4511, 2, 4502, '9',  DATE '2025-02-10', NULL,               4501, 2, 4501, NULL,      16, DATE '2025-03-01', DATE '2025-03-01', 4511, 600.00, 600.00, 0.00, 0.0, '0', NULL, 2, 'Ключи у соседей, кв. 6'),
  (4512, 2, 4502, '10', DATE '2025-04-15', NULL,               4501, 2, 4502, NULL,      32, DATE '2025-10-01', DATE '2025-05-01', 4513, 450.00, 450.00, 0.00, 0.0, '1', NULL, 1, 'Отпуск до весны'),
  (4513, 2, 4502, '11', DATE '2024-09-01', NULL,               4501, 2, 4503, NULL,      48, DATE '2025-08-31', DATE '2024-10-01', 4515, 500.00, 500.00, 0.00, 0.0, '0', NULL, 2, NULL),
  (4514, 2, 4502, '12', DATE '2025-12-01', NULL,               4501, 2, 4504, NULL,      0,  NULL,              NULL,              0,    0.00, 550.00, 0.00, 0.0, '0', NULL, 3, 'Новая квартира')
) AS v
 WHERE NOT EXISTS (SELECT 1 FROM AgrHdr WHERE AgrKey BETWEEN 4501 AND 4599);

-- History: taken under guard, then a change of state where there was one.
INSERT INTO AgrHst (HstKey, AgrCode, SgnDate, SqnStat, SqnLstSum, OldDate, OldStat, OldHstCode, OldLstSum, oper, CauCode, Comm, TaxSum, TaxRate, UserID)
SELECT v.* FROM (VALUES
  (4501, 4501, DATE '2025-02-01', 16, 12000.00, NULL::date, 0,  0,    0.00,  0, NULL::int, 'Взят под охрану', 2400.00, 20.0, 1),
  (4502, 4502, DATE '2025-04-01', 16, 8000.00,  NULL,       0,  0,    0.00,  0, NULL,      'Взят под охрану', 1600.00, 20.0, 1),
  (4503, 4502, DATE '2025-09-01', 32, 8000.00,  DATE '2025-04-01', 16, 4502, 8000.00, 2, 4511, 'Ремонт помещения', 1600.00, 20.0, 1),
  (4504, 4503, DATE '2024-07-01', 16, 5000.00,  NULL,       0,  0,    0.00,  0, NULL,      'Взят под охрану', 1000.00, 20.0, 1),
  (4505, 4503, DATE '2025-06-30', 48, 5000.00,  DATE '2024-07-01', 16, 4504, 5000.00, 3, 4512, 'Договор расторгнут', 1000.00, 20.0, 1),
  (4511, 4511, DATE '2025-03-01', 16, 600.00,   NULL,       0,  0,    0.00,  0, NULL,      'Взята под охрану', 0.00, 0.0, 1),
  (4512, 4512, DATE '2025-05-01', 16, 450.00,   NULL,       0,  0,    0.00,  0, NULL,      'Взята под охрану', 0.00, 0.0, 1),
  (4513, 4512, DATE '2025-10-01', 32, 450.00,   DATE '2025-05-01', 16, 4512, 450.00, 2, 4511, 'Отъезд владельца', 0.00, 0.0, 1),
  (4514, 4513, DATE '2024-10-01', 16, 500.00,   NULL,       0,  0,    0.00,  0, NULL,      'Взята под охрану', 0.00, 0.0, 1),
  (4515, 4513, DATE '2025-08-31', 48, 500.00,   DATE '2024-10-01', 16, 4514, 500.00, 3, 4512, 'Продажа квартиры', 0.00, 0.0, 1)
) AS v
 WHERE NOT EXISTS (SELECT 1 FROM AgrHst WHERE HstKey BETWEEN 4501 AND 4599);

-- One object (or flat) per contract.
INSERT INTO AgrObj (ObjKey, AgrCode, Kind, ObjName, Name, Address, FlatCode, CurStat, CurDate, SgnDate, LstSum)
SELECT v.* FROM (VALUES
  (4501, 4501, 1, 'Торговый зал', 'Торговый зал, ул. Северная, 1', 'ул. Северная, 1', NULL::int, 20, DATE '2025-02-01', DATE '2025-02-01', 12000.00),
  (4502, 4502, 1, 'Касса', 'Касса, ул. Банковская, 2', 'ул. Банковская, 2', NULL, 40, DATE '2025-09-01', DATE '2025-04-01', 8000.00),
  (4503, 4503, 1, 'Склад № 1', 'Склад № 1, ул. Складская, 3', 'ул. Складская, 3', NULL, 60, DATE '2025-06-30', DATE '2024-07-01', 5000.00),
  (4504, 4504, 1, 'Мастерская', 'Мастерская, ул. Новая, 9', 'ул. Новая, 9', NULL, 0, NULL, NULL, 0.00),
  (4511, 4511, 2, 'Квартира', 'ул. Мира, 10-5', 'ул. Мира, 10-5', 4501, 20, DATE '2025-03-01', DATE '2025-03-01', 600.00),
  (4512, 4512, 2, 'Квартира', 'ул. Ленина, 7-12', 'ул. Ленина, 7-12', 4502, 40, DATE '2025-10-01', DATE '2025-05-01', 450.00),
  (4513, 4513, 2, 'Квартира', 'ул. Садовая, 3-44', 'ул. Садовая, 3-44', 4503, 60, DATE '2025-08-31', DATE '2024-10-01', 500.00),
  (4514, 4514, 2, 'Квартира', 'ул. Лесная, 18-2', 'ул. Лесная, 18-2', 4504, 0, NULL, NULL, 0.00)
) AS v
 WHERE NOT EXISTS (SELECT 1 FROM AgrObj WHERE ObjKey BETWEEN 4501 AND 4599);

-- The object terms of every step and of the pending copy (step 0).
INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SgnDate, SqnStat, Oper, LstSum, ObjCost, HasDog, NeedM, Phone)
SELECT v.a, v.a, v.h, v.d, v.s, v.o, v.sum, v.cost, v.dog, v.needm, v.phone FROM (VALUES
  (4501, 0,    NULL::date, 20, 0, 12000.00, 0.00, 0, 0, '220-45-01'), (4501, 4501, DATE '2025-02-01', 20, 1, 12000.00, 0.00, 0, 0, '220-45-01'),
  (4502, 0,    NULL,       40, 0, 8000.00,  0.00, 0, 0, '220-45-02'), (4502, 4502, DATE '2025-04-01', 20, 1, 8000.00, 0.00, 0, 0, '220-45-02'),
  (4502, 4503, DATE '2025-09-01', 40, 2, 8000.00, 0.00, 0, 0, '220-45-02'),
  (4503, 0,    NULL,       60, 0, 5000.00,  0.00, 0, 0, '220-45-03'), (4503, 4504, DATE '2024-07-01', 20, 1, 5000.00, 0.00, 0, 0, '220-45-03'),
  (4503, 4505, DATE '2025-06-30', 60, 2, 5000.00, 0.00, 0, 0, '220-45-03'),
  (4504, 0,    NULL,       0,  0, 3000.00,  0.00, 0, 0, '229-17-17'),
  (4511, 0,    NULL,       20, 0, 600.00, 350000.00, 1, 0, '231-45-01'), (4511, 4511, DATE '2025-03-01', 20, 1, 600.00, 350000.00, 1, 0, '231-45-01'),
  (4512, 0,    NULL,       40, 0, 450.00, 200000.00, 0, 1, '231-45-02'), (4512, 4512, DATE '2025-05-01', 20, 1, 450.00, 200000.00, 0, 1, '231-45-02'),
  (4512, 4513, DATE '2025-10-01', 40, 2, 450.00, 200000.00, 0, 1, '231-45-02'),
  (4513, 0,    NULL,       60, 0, 500.00, 150000.00, 0, 0, '231-45-03'), (4513, 4514, DATE '2024-10-01', 20, 1, 500.00, 150000.00, 0, 0, '231-45-03'),
  (4513, 4515, DATE '2025-08-31', 60, 2, 500.00, 150000.00, 0, 0, '231-45-03'),
  (4514, 0,    NULL,       0,  0, 550.00, 400000.00, 0, 0, '231-45-04')
) AS v(a, h, d, s, o, sum, cost, dog, needm, phone)
 WHERE NOT EXISTS (SELECT 1 FROM AgrObjSch WHERE AgrCode BETWEEN 4501 AND 4599);

-- Guard-kind lines: every step's copy of the same lines (a line keeps its LstKey).
INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode, SqnStat, PlnQnt, PlnTrf, PlnSum, LstSum)
SELECT v.k, v.h, v.a, v.a, v.m, v.s, 1, v.sum, v.sum, v.sum FROM (VALUES
  (4501, 0, 4501, 4501, 21, 9000.00), (4501, 4501, 4501, 4501, 21, 9000.00),
  (4502, 0, 4501, 4502, 21, 3000.00), (4502, 4501, 4501, 4502, 21, 3000.00),
  (4503, 0, 4502, 4501, 42, 8000.00), (4503, 4502, 4502, 4501, 21, 8000.00), (4503, 4503, 4502, 4501, 42, 8000.00),
  (4504, 0, 4503, 4503, 63, 5000.00), (4504, 4504, 4503, 4503, 21, 5000.00), (4504, 4505, 4503, 4503, 63, 5000.00),
  (4505, 0, 4504, 4501, 0, 2000.00), (4506, 0, 4504, 4503, 0, 1000.00),
  (4511, 0, 4511, 4501, 21, 600.00), (4511, 4511, 4511, 4501, 21, 600.00),
  (4512, 0, 4512, 4501, 42, 450.00), (4512, 4512, 4512, 4501, 21, 450.00), (4512, 4513, 4512, 4501, 42, 450.00),
  (4513, 0, 4513, 4501, 63, 500.00), (4513, 4514, 4513, 4501, 21, 500.00), (4513, 4515, 4513, 4501, 63, 500.00),
  (4514, 0, 4514, 4501, 0, 550.00)
) AS v(k, h, a, m, s, sum)
 WHERE NOT EXISTS (SELECT 1 FROM AgrObjLst WHERE AgrCode BETWEEN 4501 AND 4599);

-- Contract 4505 "13": signed, its pending copy raises the tariff of its one line (the desk
-- differences list it); the flat of 4511 has a payment privilege.
INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, BegDate, InspectCode, CorSpr, CorCode, CurStat, CurDate, SgnDate, HstCode, LstSum, ObjSum,
                    TaxSum, TaxRate)
SELECT 4505, 1, 4501, '13', DATE '2025-05-12', 4501, 1, 4503, 16, DATE '2025-06-01', DATE '2025-06-01', 4506, 1000.00, 1200.00, 200.00, 20.0
 WHERE NOT EXISTS (SELECT 1 FROM AgrHdr WHERE AgrKey = 4505);
INSERT INTO AgrHst (HstKey, AgrCode, SgnDate, SqnStat, SqnLstSum, oper, Comm, TaxSum, TaxRate, UserID)
SELECT 4506, 4505, DATE '2025-06-01', 16, 1000.00, 0, 'Взят под охрану', 200.00, 20.0, 1
 WHERE NOT EXISTS (SELECT 1 FROM AgrHst WHERE HstKey = 4506);
INSERT INTO AgrObj (ObjKey, AgrCode, Kind, ObjName, Name, Address, CurStat, CurDate, SgnDate, LstSum)
SELECT 4505, 4505, 1, 'Проходная', 'Проходная, ул. Складская, 3', 'ул. Складская, 3', 20, DATE '2025-06-01', DATE '2025-06-01', 1000.00
 WHERE NOT EXISTS (SELECT 1 FROM AgrObj WHERE ObjKey = 4505);
INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SgnDate, SqnStat, Oper, LstSum, b1, e1, q1)
SELECT v.* FROM (VALUES (4505, 4505, 0, NULL::date, 20, 0, 1200.00, 2048, 4608, 1), (4505, 4505, 4506, DATE '2025-06-01', 20, 1, 1000.00, 2048, 4608, 1)) AS v
 WHERE NOT EXISTS (SELECT 1 FROM AgrObjSch WHERE AgrCode = 4505);
INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode, SqnStat, PlnQnt, PlnTrf, PlnSum, LstSum, SectGrd)
SELECT v.* FROM (VALUES (4507, 0, 4505, 4505, 4501, 21, 1, 1200.00, 1200.00, 1200.00, 'Вход'), (4507, 4506, 4505, 4505, 4501, 21, 1, 1000.00, 1000.00, 1000.00, 'Вход')) AS v
 WHERE NOT EXISTS (SELECT 1 FROM AgrObjLst WHERE AgrCode = 4505);
INSERT INTO AgrPrvlg (Prvkey, AgrCode, PrvCode, DocNum)
SELECT 4501, 4511, 4501, 'У-117' WHERE NOT EXISTS (SELECT 1 FROM AgrPrvlg WHERE Prvkey = 4501);
SELECT setval(pg_get_serial_sequence('agrprvlg', 'prvkey'), GREATEST((SELECT max(Prvkey) FROM AgrPrvlg), 1));
-- The flat of 4511 has a family member and a trusted person.
INSERT INTO AgrTrust (KeyTrs, AgrCode, TrsKind, Name, Address, HomePhone, Relate)
SELECT v.* FROM (VALUES (4501, 4511, 1, 'Соколова Мария Петровна', 'ул. Садовая, 4-5', '22-14-07', 'жена'),
                        (4502, 4511, 2, 'Орлов Игорь Семёнович', 'ул. Лесная, 9-1', '23-40-11', NULL)) AS v
 WHERE NOT EXISTS (SELECT 1 FROM AgrTrust WHERE KeyTrs = v.column1);
SELECT setval(pg_get_serial_sequence('agrtrust', 'keytrs'), GREATEST((SELECT max(KeyTrs) FROM AgrTrust), 1));

-- Claims and suits against debtors of both kinds.
INSERT INTO AgrClaim (ClmKey, AgrCode, ClmCode, DocDate, DocNum, EmpCode, Comm, SumDeb, SumFine, SumPayDeb, SumPayFine)
SELECT v.* FROM (VALUES (4501, 4502, 4521, DATE '2025-10-15', 'П-1', 1002, 'Долг за III квартал', 16000.00, 840.50, 8000.00, 0.00),
                        (4502, 4512, 4521, DATE '2025-11-03', 'П-2', 1003, NULL, 900.00, 45.00, 0.00, 0.00)) AS v
 WHERE NOT EXISTS (SELECT 1 FROM AgrClaim WHERE ClmKey = v.column1);
SELECT setval(pg_get_serial_sequence('agrclaim', 'clmkey'), GREATEST((SELECT max(ClmKey) FROM AgrClaim), 1));
INSERT INTO AgrSuit (SuiKey, AgrCode, RefCode, DocDate, DocNum, EmpCode, Comm, SumDeb, SumFine, SumDebPay, SumFinePay, SumDebSat, SumFineSat)
SELECT v.* FROM (VALUES (4501, 4501, 4531, DATE '2025-09-20', 'И-1', 1002, 'Арбитражный суд', 5000.00, 300.00, 0.00, 0.00, 5000.00, 150.00),
                        (4502, 4511, 4531, DATE '2025-12-01', 'И-2', 1003, NULL, 500.00, 25.00, 100.00, 0.00, 0.00, 0.00)) AS v
 WHERE NOT EXISTS (SELECT 1 FROM AgrSuit WHERE SuiKey = v.column1);
SELECT setval(pg_get_serial_sequence('agrsuit', 'suikey'), GREATEST((SELECT max(SuiKey) FROM AgrSuit), 1));

SELECT setval(pg_get_serial_sequence('agrhdr', 'agrkey'), GREATEST((SELECT max(AgrKey) FROM AgrHdr), 1));
-- Every contract's executor is the guarding department (firm 4500), as a new contract's is.
UPDATE AgrHdr SET RecCode = 4500 WHERE AgrKey BETWEEN 4501 AND 4599 AND RecCode IS NULL;

SELECT setval(pg_get_serial_sequence('agrhst', 'hstkey'), GREATEST((SELECT max(HstKey) FROM AgrHst), 1));
SELECT setval(pg_get_serial_sequence('agrobj', 'objkey'), GREATEST((SELECT max(ObjKey) FROM AgrObj), 1));
SELECT setval(pg_get_serial_sequence('agrobjlst', 'lstkey'), GREATEST((SELECT max(LstKey) FROM AgrObjLst), 1));
SELECT setval(pg_get_serial_sequence('agrtype', 'agrtype_id'), GREATEST((SELECT max(AgrType_id) FROM AgrType), 1));
SELECT setval(pg_get_serial_sequence('agrapp', 'appkey'), GREATEST((SELECT max(AppKey) FROM AgrAPP), 1));
