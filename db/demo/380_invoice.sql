-- Demo rows of the invoice program: customers of the guard service and two suppliers, invoice
-- and payment kinds, outgoing invoices of the city head centre with their blocks and lines
-- (one of them reversed by a storno invoice), incoming invoices of the suppliers, payments in
-- both directions allocated to them, and the entries of invoices, payments and allocations.
-- Invoices are kept at workplace 01, payments at 03.
INSERT INTO Firm (code, shifr, name, del, path, flggrp, Kind, Inn, KPP, Phone, address) VALUES
  (10, 'ШК5', 'МАОУ "Средняя школа № 5"', 0, '\', '', 0, '5904100101', '590401001', '212-45-67', 'ул. Ленина, 5'),
  (11, 'МАГНИТ', 'ООО "Магнит-Прикамье"', 0, '\', '', 0, '5902200202', '590201001', '233-10-10', 'ул. Мира, 40'),
  (12, 'ДС12', 'МАДОУ "Детский сад № 12"', 0, '\', '', 0, '5903300303', '590301001', '244-12-12', 'ул. Ёлочная, 12'),
  (13, 'АПТЕКА', 'ООО "Аптека Здоровье"', 0, '\', '', 0, '5905500505', '590501001', '255-55-05', 'ул. Старая, 3')
ON CONFLICT DO NOTHING;

INSERT INTO reference (code, type, shifr, name, del) VALUES
  (381, 'счета', 'ОХР', 'Охрана объектов', 0),
  (382, 'счета', 'ПУЛЬТ', 'Пультовая охрана', 0),
  (383, 'счета', 'УСЛ', 'Услуги сторонних организаций', 0),
  (386, 'оплаты', 'БАНК', 'Безналичная оплата', 0),
  (387, 'оплаты', 'КАССА', 'Оплата через кассу', 0)
ON CONFLICT DO NOTHING;

-- Outgoing invoices (payer the customer, recipient the own organisation), incoming invoices of
-- the suppliers (payer the own organisation).
INSERT INTO bill (keybill, keygroup, FlgDir, Place, CodeType, NumReg, DateReg, NumTrb, DateTrb, NumDem, DateDem,
                  SprPay, CodePay, SprRec, CodeRec, SprSrc, CodeSrc, SprDst, CodeDst,
                  SumPrc, SumPay, SumStr, PMonth, PYear, Comm, BudCode, SrcFin, Reg, CodVidOper) VALUES
  (1, 1, 0, '01', 381, '1', '2026-01-31', '1', '2026-01-31', 'Д-15', '2025-12-20', 1, 10, 1, 1, 1, 1, 1, 10,
      24000, 24000, 0, 1, 2026, 'Охрана школы за январь', 1, 1, 20, '01'),
  (2, 2, 0, '01', 381, '2', '2026-02-28', '2', '2026-02-28', 'Д-15', '2025-12-20', 1, 10, 1, 1, 1, 1, 1, 10,
      24000, 10000, 0, 2, 2026, 'Охрана школы за февраль', 1, 1, 20, '01'),
  (3, 3, 0, '01', 382, '3', '2026-01-31', '3', '2026-01-31', 'Д-21', '2026-01-10', 1, 11, 1, 1, 1, 1, 1, 11,
      36000, 36000, 0, 1, 2026, 'Пультовая охрана магазинов за январь', 1, 1, 20, '01'),
  (4, 4, 0, '01', 382, '4', '2026-02-28', '4', '2026-02-28', 'Д-21', '2026-01-10', 1, 11, 1, 1, 1, 1, 1, 11,
      36000, 0, 0, 2, 2026, 'Пультовая охрана магазинов за февраль', 1, 1, 20, '01'),
  (5, 5, 0, '01', 381, '5', '2026-03-31', '5', '2026-03-31', 'Д-30', '2026-02-01', 1, 12, 1, 1, 1, 1, 1, 12,
      12000, 0, 12000, 3, 2026, 'Охрана детского сада за март (ошибка в сумме)', 1, 1, 20, '01'),
  (6, 5, 0, '01', 381, '5', '2026-04-02', '5', '2026-03-31', 'Д-30', '2026-02-01', 1, 12, 1, 1, 1, 1, 1, 12,
      -12000, 0, 0, 4, 2026, 'Охрана детского сада за март (ошибка в сумме)', 1, 1, 20, '01'),
  (7, 7, 0, '01', 381, '6', '2026-04-02', '6', '2026-04-02', 'Д-30', '2026-02-01', 1, 12, 1, 1, 1, 1, 1, 12,
      12500, 0, 0, 3, 2026, 'Охрана детского сада за март', 1, 1, 20, '01'),
  (8, 8, 1, '01', 383, '7', '2026-02-05', 'ЭС-118', '2026-02-03', NULL, NULL, 1, 1, 1, 2, 1, 2, 1, 1,
      5400, 5400, 0, 1, 2026, 'Электроэнергия пульта за январь', 1, 1, 20, '01'),
  (9, 9, 1, '01', 383, '8', '2026-03-04', 'РТ-2203', '2026-03-01', NULL, NULL, 1, 1, 1, 4, 1, 4, 1, 1,
      1800, 0, 0, 2, 2026, 'Связь пульта за февраль', 1, 1, 20, '01'),
  (10, 10, 0, '01', 381, '120', '2025-12-31', '120', '2025-12-31', 'Д-15', '2024-12-20', 1, 10, 1, 1, 1, 1, 1, 10,
      24000, 20000, 0, 12, 2025, 'Охрана школы за декабрь', 1, 1, 20, '01'),
  (11, 11, 0, '01', 382, '9', '2026-03-31', '9', '2026-03-31', 'Д-40', '2026-03-01', 1, 13, 1, 1, 1, 1, 1, 13,
      9600, 0, 0, 3, 2026, 'Пультовая охрана аптеки за март', 1, 1, 7, '01')
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('bill', 'keybill'), (SELECT max(keybill) FROM bill));

INSERT INTO listblc (keyBlc, KeyBill, Name, CodeType, SumAll, SumStr, SumBase, SumTax, SumFee, SumNom) VALUES
  (1, 1, 'Охрана', 381, 24000, 0, 20000, 4000, 0, 20000),
  (2, 2, 'Охрана', 381, 24000, 0, 20000, 4000, 0, 20000),
  (3, 3, 'Пультовая охрана', 382, 36000, 0, 30000, 6000, 0, 30000),
  (4, 4, 'Пультовая охрана', 382, 36000, 0, 30000, 6000, 0, 30000),
  (5, 7, 'Охрана', 381, 12500, 0, 12500, 0, 0, 12500)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('listblc', 'keyblc'), (SELECT max(keyBlc) FROM listblc));

INSERT INTO listnom (keylsn, KeyBill, keyBlc, Descr, Quantity, Cost, SumAll, SumStr) VALUES
  (1, 1, 1, 'Физическая охрана, часов', 620, 32.2581, 20000, 0),
  (2, 2, 2, 'Физическая охрана, часов', 560, 35.7143, 20000, 0),
  (3, 3, 3, 'Пультовая охрана, объектов', 3, 10000, 30000, 0),
  (4, 4, 4, 'Пультовая охрана, объектов', 3, 10000, 30000, 0),
  (5, 7, 5, 'Физическая охрана, часов', 500, 25, 12500, 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('listnom', 'keylsn'), (SELECT max(keylsn) FROM listnom));

INSERT INTO listtax (keylst, keybill, keyblc, codetax, operation, argument, sumall, sumstr) VALUES
  (1, 1, 1, NULL, '%', 20, 4000, 0),
  (2, 2, 2, NULL, '%', 20, 4000, 0),
  (3, 3, 3, NULL, '%', 20, 6000, 0),
  (4, 4, 4, NULL, '%', 20, 6000, 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('listtax', 'keylst'), (SELECT max(keylst) FROM listtax));

-- Payments: incoming from the customers (one with an unallocated rest), one of the previous
-- year, and one outgoing to the electricity supplier.
INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, NumReg, DateReg, NumRec, DateRec, CodeType,
                 SprPay, CodePay, SprRec, CodeRec, SumPrc, SumPay, SumStr, Comm, Place, BudCode, Reg, SrcFin) VALUES
  (1, 1, 0, 0, '1', '2026-02-10', '311', '2026-02-09', 386, 1, 10, 1, 1, 24000, 24000, 0, 'Оплата по счету 1', '03', 1, 20, 1),
  (2, 2, 0, 0, '2', '2026-03-12', '402', '2026-03-11', 386, 1, 10, 1, 1, 10000, 10000, 0, 'Частичная оплата по счету 2', '03', 1, 20, 1),
  (3, 3, 0, 0, '3', '2026-02-15', '77', '2026-02-14', 386, 1, 11, 1, 1, 40000, 36000, 0, 'Оплата по договору Д-21', '03', 1, 20, 1),
  (4, 4, 0, 0, '140', '2025-12-25', '1201', '2025-12-24', 386, 1, 10, 1, 1, 20000, 20000, 0, 'Оплата по счету 120', '03', 1, 20, 1),
  (5, 5, 1, 0, '4', '2026-02-12', '15', '2026-02-12', 386, 1, 1, 1, 2, 5400, 5400, 0, 'Оплата электроэнергии', '03', 1, 20, 1),
  (6, 6, 0, 0, '5', '2026-04-10', '5', '2026-04-10', 387, 1, 12, 1, 1, 1500, 0, 0, 'Оплата через кассу', '03', 1, 20, 1)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('pay', 'keypay'), (SELECT max(keypay) FROM pay));

INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay, Comm) VALUES
  (1, 1, 1, '2026-02-10', 24000, NULL),
  (2, 2, 2, '2026-03-12', 10000, NULL),
  (3, 3, 3, '2026-02-15', 36000, NULL),
  (4, 10, 4, '2025-12-25', 20000, NULL),
  (5, 8, 5, '2026-02-12', 5400, NULL)
ON CONFLICT DO NOTHING;

-- The accounts of the demo entries that the chart of the other programs' demo rows lacks.
INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, SrcFin, ByCosgu, Del) VALUES
  ('ПЛАН', '205', '205', 'Расчеты по доходам', 1, 0, 0, 1, 0, 0),
  ('ПЛАН', '205.31', '31', 'Расчеты с плательщиками доходов от оказания платных работ, услуг', 0, 0, 0, 1, 0, 0),
  ('ПЛАН', '302', '302', 'Расчеты по принятым обязательствам', 1, 1, 0, 1, 0, 0),
  ('ПЛАН', '302.23', '23', 'Расчеты по коммунальным услугам', 0, 1, 0, 1, 0, 0)
ON CONFLICT DO NOTHING;

-- Entries of the invoices, the payments and the allocations.
INSERT INTO BUHPROV (Plan_Id, Place, Shuser, DateReg, DateDoc, NumDoc, Deb, Cre, SumPrv, Comm, Table_Id, Doc_Id, HTable_Id, HDoc_Id, BudCode, Reg)
SELECT 'ПЛАН', v.Place, 'admin', v.DateReg, v.DateReg, v.NumDoc, v.Deb, v.Cre, v.SumPrv, v.Comm, v.Tbl, v.Doc, v.HTbl, v.HDoc, 1, 20
  FROM (VALUES
    ('01', DATE '2026-01-31', '1', '205.31', '401.10', 24000, 'Начислено за охрану', 'bill', 1, 'bill', 1),
    ('01', DATE '2026-02-28', '2', '205.31', '401.10', 24000, 'Начислено за охрану', 'bill', 2, 'bill', 2),
    ('01', DATE '2026-01-31', '3', '205.31', '401.10', 36000, 'Начислено за пультовую охрану', 'listblc', 3, 'bill', 3),
    ('01', DATE '2026-02-05', '7', '401.20', '302.23', 5400, 'Электроэнергия', 'bill', 8, 'bill', 8),
    ('03', DATE '2026-02-10', '1', '201.11', '205.31', 24000, 'Поступила оплата', 'listpay', 1, 'pay', 1),
    ('03', DATE '2026-03-12', '2', '201.11', '205.31', 10000, 'Поступила оплата', 'listpay', 2, 'pay', 2),
    ('03', DATE '2026-02-15', '3', '201.11', '205.31', 36000, 'Поступила оплата', 'listpay', 3, 'pay', 3),
    ('03', DATE '2026-02-12', '4', '302.23', '201.11', 5400, 'Оплачена электроэнергия', 'listpay', 5, 'pay', 5)
  ) AS v(Place, DateReg, NumDoc, Deb, Cre, SumPrv, Comm, Tbl, Doc, HTbl, HDoc)
 WHERE NOT EXISTS (SELECT 1 FROM BUHPROV WHERE Table_Id IN ('bill', 'listblc', 'listpay'));

-- An invoice and a payment of the month the demo database is made in, half allocated, so that
-- the lists' default filter of the current month shows them; keys come from the tables' own
-- counters, so that other programs' demo rows keep theirs.
WITH m AS (
  SELECT date_trunc('month', LOCALTIMESTAMP)::timestamp(0) AS d, nextval(pg_get_serial_sequence('bill', 'keybill'))::int AS k
   WHERE NOT EXISTS (SELECT 1 FROM bill WHERE Comm = 'Охрана школы за текущий месяц')
), b AS (
  INSERT INTO bill (keybill, keygroup, FlgDir, Place, CodeType, NumReg, DateReg, NumTrb, DateTrb, NumDem, DateDem,
                    SprPay, CodePay, SprRec, CodeRec, SprSrc, CodeSrc, SprDst, CodeDst,
                    SumPrc, SumPay, SumStr, PMonth, PYear, Comm, BudCode, SrcFin, Reg, CodVidOper)
  SELECT k, k, 0, '01', 381, '10', d, '10', d, 'Д-15', DATE '2025-12-20', 1, 10, 1, 1, 1, 1, 1, 10,
         24000, 12000, 0, extract(month FROM d)::int, extract(year FROM d)::int, 'Охрана школы за текущий месяц', 1, 1, 20, '01'
    FROM m
  RETURNING keybill, DateReg
), blc AS (
  INSERT INTO listblc (KeyBill, Name, CodeType, SumAll, SumStr, SumBase, SumTax, SumFee, SumNom)
  SELECT keybill, 'Охрана', 381, 24000, 0, 20000, 4000, 0, 20000 FROM b
  RETURNING keyBlc, KeyBill
), nom AS (
  INSERT INTO listnom (KeyBill, keyBlc, Descr, Quantity, Cost, SumAll, SumStr)
  SELECT KeyBill, keyBlc, 'Физическая охрана, часов', 600, 33.3333, 20000, 0
    FROM blc
), tax AS (
  INSERT INTO listtax (keybill, keyblc, codetax, operation, argument, sumall, sumstr)
  SELECT KeyBill, keyBlc, NULL, '%', 20, 4000, 0 FROM blc
), p AS (
  INSERT INTO pay (KeyGroup, FlgDir, FlgSts, NumReg, DateReg, NumRec, DateRec, CodeType,
                   SprPay, CodePay, SprRec, CodeRec, SumPrc, SumPay, SumStr, Comm, Place, BudCode, Reg, SrcFin)
  SELECT NULL, 0, 0, '6', DateReg, '512', DateReg, 386, 1, 10, 1, 1, 12000, 12000, 0,
         'Оплата по счету 10', '03', 1, 20, 1
    FROM b
  RETURNING keypay, DateReg
), lp AS (
  INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay, Comm)
  SELECT (SELECT COALESCE(MAX(keylsp), 0) + 1 FROM listpay), b.keybill, p.keypay, p.DateReg, 12000, NULL FROM b, p
  RETURNING keylsp, KeyPay, DatePay
)
INSERT INTO BUHPROV (Plan_Id, Place, Shuser, DateReg, DateDoc, NumDoc, Deb, Cre, SumPrv, Comm, Table_Id, Doc_Id, HTable_Id, HDoc_Id, BudCode, Reg)
SELECT 'ПЛАН', '01', 'admin', DateReg, DateReg, '10', '205.31', '401.10', 24000, 'Начислено за охрану', 'bill', keybill, 'bill', keybill, 1, 20 FROM b
UNION ALL
SELECT 'ПЛАН', '03', 'admin', DatePay, DatePay, '6', '201.11', '205.31', 12000, 'Поступила оплата', 'listpay', keylsp, 'pay', KeyPay, 1, 20 FROM lp;
UPDATE pay SET KeyGroup = keypay WHERE KeyGroup IS NULL AND Comm = 'Оплата по счету 10';

-- The undefined correspondents of the section "Bill": the pharmacy stands for unknown payers.
INSERT INTO AmbIniFile (Section, Name, Value)
SELECT 'Bill', 'FirmCode', '13' WHERE NOT EXISTS (SELECT 1 FROM AmbIniFile WHERE Section = 'Bill' AND Name = 'FirmCode');

-- The rights group of the invoice program, the administrator holding every right of it.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES
  (380, 'Инвойсы', '', 0, NULL, NULL, 1),
  (381, 'Счета', 'Инвойсы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт', 'Просмотр', 0),
  (382, 'Платежи', 'Инвойсы', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт', 'Просмотр', 0),
  (383, 'Импорт в ГИС ГМП', 'Инвойсы', 1, NULL, 'Нет', 0)
ON CONFLICT DO NOTHING;

INSERT INTO UsrRights (usr, defcode, value)
SELECT v.usr, v.defcode, v.value
  FROM (VALUES (1, 381, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт'),
               (1, 382, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт'), (1, 383, 'Да')) AS v(usr, defcode, value)
 WHERE NOT EXISTS (SELECT 1 FROM UsrRights r WHERE r.usr = v.usr AND r.defcode = v.defcode);

-- A registered correction of the kindergarten's March invoice: its storno and the replacing
-- invoice. Dated in the month the demo database is made in, so the register's default filter
-- shows it.
INSERT INTO AmbBillFix (NumReg, DateReg, SrcBill, StrBill, DstBill, UserID, ChgDate)
SELECT '1', date_trunc('month', LOCALTIMESTAMP)::timestamp(0), 5, 6, 7, 1, LOCALTIMESTAMP(0)
 WHERE NOT EXISTS (SELECT 1 FROM AmbBillFix WHERE SrcBill = 5);
