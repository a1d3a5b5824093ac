-- Demo rows of the estimates module: contract 1 with estimate 1 of two sections, its works,
-- materials and calculated values (a rule, formulas, a value entered by hand), an act and a
-- typical estimate of the same contract.
INSERT INTO SmCnt (CntKey, Kind, RegNum, RegDate, AllSum) VALUES
  (1, 1, 'СМ-1', '2025-03-03', 0)
ON CONFLICT DO NOTHING;

INSERT INTO SmHdr (HdrKey, DocKind, HdrCode, MktCode, CntCode, RegNum, RegDate, ObjName, AllSum, NomSum) VALUES
  (1, 1, 0, 0, 1, '1', '2025-03-05', 'Ремонт кровли, ул. Садовая, 12', 0, 0),
  (2, 2, 1, 0, 1, '1-А', '2025-04-10', 'Ремонт кровли, ул. Садовая, 12', 0, 0),
  (3, 3, 0, -1, 0, 'ТС-1', NULL, 'Кровельные работы', 0, 0)
ON CONFLICT DO NOTHING;

INSERT INTO SmIssues (HdrCode, IssNum, Name) VALUES
  (1, 1, 'Демонтаж'), (1, 2, 'Устройство кровли'), (2, 1, 'Демонтаж'), (3, 1, 'Кровля')
ON CONFLICT DO NOTHING;

INSERT INTO SmLsw (LswKey, HdrCode, IssNum, sPart, WrkCode, Cnt, AllCost, ZpCost, MCost, MZpCost, Cft,
                   AllSum, ZpSum, MSum, MZpSum, bNum, pNum) VALUES
  (1, 1, 1, 1, 0, 120, 85, 40, 15, 5, 1, 10200, 4800, 1800, 600, 12, '12-01'),
  (2, 1, 2, 1, 0, 120, 310, 90, 60, 20, 1, 37200, 10800, 7200, 2400, 12, '12-07'),
  (3, 2, 1, 1, 0, 60, 85, 40, 15, 5, 1, 5100, 2400, 900, 300, 12, '12-01')
ON CONFLICT DO NOTHING;

INSERT INTO SmLsn (LsnKey, HdrCode, IssNum, sPart, NomCode, Cnt, OldCost, Cost, AllSum) VALUES
  (1, 1, 2, 1, 0, 130, 0, 410, 53300),
  (2, 2, 1, 1, 0, 10, 0, 410, 4100)
ON CONFLICT DO NOTHING;

INSERT INTO SmLst (LstKey, HdrCode, IssNum, CalcNum, MainCode, MainSpr, Prz, Operation, Argument, Calced, bNum,
                   InSmeta, Body, Descr) VALUES
  (1, 1, 1, 1, 1, 7, 2, '%', 12, 0, 0, 'Накладные расходы', NULL, 'По правилу: 12 % от работ и материалов раздела'),
  (2, 1, 2, 1, 1, 7, 2, '%', 12, 0, 0, 'Накладные расходы', NULL, 'По правилу: 12 % от работ и материалов раздела'),
  (3, 1, 2, 2, 2, 7, 0, '%', 8, 0, 0, 'Сметная прибыль',
     'НАЧАЛО' || chr(10) || '  СуммаБазовая = СумРабЗПРазд(Раздел);' || chr(10) ||
     '  СуммаВсего = Рассч(Операция, Аргумент, СуммаБазовая);' || chr(10) || 'КОНЕЦ', 'Процент от зарплаты по работам раздела'),
  (4, 1, 0, 1, 3, 6, 0, '%', 20, 0, 0, 'НДС',
     'итог;' || chr(10) || 'НАЧАЛО' || chr(10) || '  итог = СумРазд(0);' || chr(10) ||
     '  ЕСЛИ итог > 0 ТО СуммаВсего = Окр(2, 0, итог * Аргумент / 100);' || chr(10) ||
     '  Печать(''НДС от'', итог)' || chr(10) || 'КОНЕЦ', 'Налог на добавленную стоимость'),
  (5, 1, 0, 2, 4, 7, 0, '=', 1500, 1, 0, 'Доставка', NULL, 'Введено вручную'),
  (6, 2, 1, 1, 1, 7, 2, '%', 12, 0, 0, 'Накладные расходы', NULL, NULL),
  (7, 3, 1, 1, 1, 7, 2, '%', 12, 0, 0, 'Накладные расходы', NULL, NULL)
ON CONFLICT DO NOTHING;

SELECT setval(pg_get_serial_sequence('smlsw', 'lswkey'), GREATEST((SELECT max(LswKey) FROM SmLsw), 1));
SELECT setval(pg_get_serial_sequence('smlsn', 'lsnkey'), GREATEST((SELECT max(LsnKey) FROM SmLsn), 1));
SELECT setval(pg_get_serial_sequence('smlst', 'lstkey'), GREATEST((SELECT max(LstKey) FROM SmLst), 1));

-- The administrator works with estimates: stor shows its menu "Сметы".
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES
  (366, 'Работаем со сметами', 'STOR', 1, NULL, 'Нет', 0)
ON CONFLICT DO NOTHING;
INSERT INTO UsrRights (usr, defcode, value)
SELECT 1, 366, 'Да' WHERE NOT EXISTS (SELECT 1 FROM UsrRights r WHERE r.usr = 1 AND r.defcode = 366);

-- Estimate types, the supplied attributes and one of a user, the calculation codes the demo
-- estimate names, and the contract and text types of the module.
INSERT INTO reference (code, type, shifr, name, del)
SELECT v.code, v.type, v.shifr, v.name, 0
  FROM (VALUES (4550, 'SMTYPE', 'ЛС', 'Локальная смета'), (4551, 'SMTYPE', 'ОС', 'Объектная смета')) AS v(code, type, shifr, name)
 WHERE NOT EXISTS (SELECT 1 FROM reference r WHERE r.code = v.code);

INSERT INTO SmPrz (KeyPrz, shifr, name, BitNum, UserPrz) VALUES
  (1, 'ИТ', 'Входит в итог', 0, 0),
  (2, 'ПР', 'Расчет по правилу', 1, 0),
  (3, 'ЗП', 'От зарплаты', 2, 0),
  (4, 'КР', 'Кровельные работы', 16, 1)
ON CONFLICT DO NOTHING;

INSERT INTO SmNU (Code, Name, NuType, Operation, Argument, Prz, NameInDoc, Descr, Body) VALUES
  (1, 'Накладные расходы', 7, '%', 12, 2, 'Накладные расходы', 'По правилу: 12 % от работ и материалов раздела', NULL),
  (2, 'Сметная прибыль', 7, '%', 8, 0, 'Сметная прибыль', 'Процент от зарплаты по работам раздела',
     'НАЧАЛО' || chr(10) || '  СуммаБазовая = СумРабЗПРазд(Раздел);' || chr(10) ||
     '  СуммаВсего = Рассч(Операция, Аргумент, СуммаБазовая);' || chr(10) || 'КОНЕЦ'),
  (3, 'НДС', 6, '%', 20, 0, 'НДС', 'Налог на добавленную стоимость',
     'итог;' || chr(10) || 'НАЧАЛО' || chr(10) || '  итог = СумРазд(0);' || chr(10) ||
     '  ЕСЛИ итог > 0 ТО СуммаВсего = Окр(2, 0, итог * Аргумент / 100);' || chr(10) || 'КОНЕЦ'),
  (4, 'Доставка', 7, '=', 1500, 0, 'Доставка', NULL, NULL),
  (5, 'Итого по смете', 0, '=', 0, 1, 'Итого', NULL, NULL)
ON CONFLICT DO NOTHING;

INSERT INTO AgrType (AgrType_id, KeyAgrType, Shifr, Name, Kind, Agr_id) VALUES
  (4550, 4550, 'ПОДР', 'Договор подряда', 1, 1),
  (4551, 4551, 'ЮЛ', 'Шаблоны текстов смет для юридических лиц', 1, 6),
  (4552, 4552, 'ЮЛ', 'Шаблоны текстов актов для юридических лиц', 1, 7)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('agrtype', 'agrtype_id'), GREATEST((SELECT max(AgrType_id) FROM AgrType), 1));

-- The works reference: a group, two mounting works and an adjustment, each with its salary price
-- and collection; a typical estimate with two sections of works, materials and a value.
INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, edizm, CodeIzm, cost, Classifier, nomType) VALUES
  (4560, 'КР', 'Кровельные работы', 0, '\', '*', NULL, NULL, 0, NULL, 1),
  (4561, 'КР-01', 'Демонтаж кровельного покрытия', 0, '\', '', 'м2', 4, 85, '12-01', 1),
  (4562, 'КР-07', 'Устройство кровли из наплавляемых материалов', 0, '\', '', 'м2', 4, 310, '12-07', 1),
  (4563, 'НЛ-01', 'Наладка системы водостока', 0, '\', '', 'шт', 1, 1200, '20-01', 1)
ON CONFLICT DO NOTHING;
INSERT INTO WrkList (NomCode, ZpCost, WrkType, BNum) VALUES
  (4561, 40, 1, 12), (4562, 90, 1, 12), (4563, 500, 2, 20)
ON CONFLICT DO NOTHING;

INSERT INTO SmHdr (HdrKey, DocKind, HdrCode, MktCode, CntCode, RegNum, RegDate, ObjName, AllSum, NomSum) VALUES
  (4, 3, 0, -1, 0, 'ТС-2', NULL, 'Ремонт кровли с водостоком', 0, 0)
ON CONFLICT DO NOTHING;
INSERT INTO SmIssues (HdrCode, IssNum, Name) VALUES (4, 1, 'Кровля'), (4, 2, 'Водосток')
ON CONFLICT DO NOTHING;
INSERT INTO SmLsw (HdrCode, IssNum, sPart, WrkCode, Cnt, AllCost, ZpCost, Cft, AllSum, ZpSum, bNum, pNum)
SELECT 4, v.iss, 1, v.wrk, v.cnt, v.cost, v.zp, 1, v.cnt * v.cost, v.cnt * v.zp, v.bnum, v.pnum
  FROM (VALUES (1, 4562, 100, 310, 90, 12, '12-07'), (2, 4563, 2, 1200, 500, 20, '20-01'))
       AS v(iss, wrk, cnt, cost, zp, bnum, pnum)
 WHERE NOT EXISTS (SELECT 1 FROM SmLsw WHERE HdrCode = 4);
INSERT INTO SmLsn (HdrCode, IssNum, sPart, NomCode, Cnt, OldCost, Cost, AllSum)
SELECT 4, 1, 1, 0, 110, 0, 410, 45100 WHERE NOT EXISTS (SELECT 1 FROM SmLsn WHERE HdrCode = 4);
INSERT INTO SmLst (HdrCode, IssNum, CalcNum, MainCode, MainSpr, Prz, Operation, Argument, Calced, bNum, InSmeta)
SELECT 4, 0, 1, 3, 6, 0, '%', 20, 0, 0, 'НДС' WHERE NOT EXISTS (SELECT 1 FROM SmLst WHERE HdrCode = 4);

-- The rights group of the estimates module; the administrator keeps templates in full.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES
  (4500, 'Сметы', '', 0, NULL, NULL, 1),
  (4501, 'Договора', 'Сметы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать', 'Просмотр', 0),
  (4502, 'Сметы', 'Сметы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать', 'Просмотр', 0),
  (4503, 'Акты', 'Сметы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать', 'Просмотр', 0),
  (4504, 'Типовые сметы', 'Сметы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать', 'Просмотр', 0)
ON CONFLICT DO NOTHING;
INSERT INTO UsrRights (usr, defcode, value)
SELECT 1, v.defcode, 'Просмотр;Добавление;Изменение;Удаление;Печать'
  FROM (VALUES (4501), (4502), (4503), (4504)) AS v(defcode)
 WHERE NOT EXISTS (SELECT 1 FROM UsrRights r WHERE r.usr = 1 AND r.defcode = v.defcode);

-- How the demo estimate's calculation codes are billed: the overheads as a line of the guard
-- block, the delivery as its fee, the VAT as its tax; the profit is not billed.
INSERT INTO SmBillSet (NuCode, BlcCode, MainSpr, MainCode) VALUES
  (1, 381, 5, 1001), (4, 381, 7, 1001), (3, 381, 6, 1001), (2, 0, 5, 1002)
ON CONFLICT DO NOTHING;
