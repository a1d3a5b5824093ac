-- Demo rows of stor: the warehouse workplace "36" with two card files (one kept by warehouse and
-- account, one at the average price), three document types bound to it, nomenclature items, cards
-- with balances and a precious metal of one item. The workplace is chosen at the first start.
INSERT INTO wrkplace (place, name, GrpPlace)
SELECT '36', 'Склад материалов', 'СКЛАД'
 WHERE NOT EXISTS (SELECT 1 FROM wrkplace WHERE place = '36');

-- The material accounts of the cards.
INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, SrcFin, ByCosgu, Del) VALUES
  ('ПЛАН', '105', '105', 'Материальные запасы', 1, 0, 0, 1, 0, 0),
  ('ПЛАН', '105.34', '34', 'Строительные материалы', 0, 0, 0, 1, 0, 0),
  ('ПЛАН', '105.36', '36', 'Прочие материальные запасы', 0, 0, 0, 1, 0, 0)
ON CONFLICT DO NOTHING;

INSERT INTO Nomenclature (keyNom, shifr, name, del, path, flggrp, edizm, CodeIzm, cost) VALUES
  (9001, 'БУМ-А4', 'Бумага офисная А4', 0, '\', ' ', 'Упак', 6, 350),
  (9002, 'КАРТ-01', 'Картридж лазерный', 0, '\', ' ', 'шт', 1, 4200),
  (9003, 'ТОН-05', 'Тонер для копира', 0, '\', ' ', 'кг', 2, 1800),
  (9004, 'КОНТ-Au', 'Контакты реле с золочением', 0, '\', ' ', 'шт', 1, 950)
ON CONFLICT DO NOTHING;

INSERT INTO storcarddef (KeyCard, Name, RspCode, SklCode, Account, Cost, ByCostDst, SbdCode, GrpNum, IsMesto)
OVERRIDING SYSTEM VALUE VALUES
  (1, 'Материалы на складе', 1, 1, 1, 1, 0, 0, 1, 0),
  (2, 'Запасные части (средняя цена)', 1, 0, 1, 2, 1, 0, 2, 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('storcarddef', 'keycard'), GREATEST((SELECT MAX(KeyCard) FROM storcarddef), 1));

INSERT INTO stordocdef (keydoc, name, GrpNum, CDefSrc, CDefDst, sprsrc, sklsrc, accsrc, skldst, accdst, nomcode, cntsrc,
                        costsrc, costdst, acclstsrc, acclstdst)
OVERRIDING SYSTEM VALUE VALUES
  (1, 'Приходная накладная', 1, 0, 1, 1, 0, 0, 3, 3, 1, 1, 0, 1, 0, 1),
  (2, 'Требование-накладная', 1, 1, 0, 0, 3, 3, 0, 0, 1, 1, 1, 0, 1, 0),
  (3, 'Перемещение на запчасти', 2, 1, 2, 0, 3, 3, 0, 3, 1, 1, 1, 0, 1, 1)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('stordocdef', 'keydoc'), GREATEST((SELECT MAX(keydoc) FROM stordocdef), 1));

INSERT INTO storplace (Place, Type, CodeDef)
SELECT '36', v.t, v.c FROM (VALUES (1, 1), (1, 2), (2, 1), (2, 2), (2, 3)) AS v(t, c)
 WHERE NOT EXISTS (SELECT 1 FROM storplace WHERE Place = '36');

INSERT INTO storcard (DefCode, Place, RspCode, SklCode, Account, NomCode, PacCode, EdPac, Cost, CntPac, Cnt, CurSum, RestDate,
                      RestCntPac, RestCnt, RestSum, BudCode, Plan_Id, Reg, InvNum)
SELECT v.d, '36', v.r, v.s, v.a, v.n, v.p, 1, v.cost, v.cnt, v.cnt, v.cost * v.cnt, DATE '2026-01-01', v.cnt, v.cnt, v.cost * v.cnt,
       1, 'ПЛАН', 20, v.inv
  FROM (VALUES (1, 1002, 61, '105.34', 9001, 6, 350.00, 40.000, '9'),
               (1, 1002, 61, '105.34', 9002, 1, 4200.00, 6.000, '10'),
               (1, 1003, 62, '105.36', 9003, 2, 1800.00, 2.500, '11'),
               (2, 1003, 0, '105.36', 9004, 1, 950.00, 12.000, NULL),
               (2, 1003, 0, '105.36', 9002, 1, 4100.00, 0.000, NULL)) AS v(d, r, s, a, n, p, cost, cnt, inv)
 WHERE NOT EXISTS (SELECT 1 FROM storcard WHERE Place = '36');

INSERT INTO NomDragMet (NomCode, VidMet, Weight)
SELECT 9004, 51, 0.0000125 WHERE NOT EXISTS (SELECT 1 FROM NomDragMet WHERE NomCode = 9004);

-- The administrator's stock rights: documents and cards in full, the card file set-up, opening
-- balances, the utilities and the Excel reports.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES
  (360, 'STOR', '', 0, NULL, NULL, 1),
  (361, 'Первичные документы', 'STOR', 2, 'Нет доступа;Просмотр;Изменение', 'Просмотр', 0),
  (362, 'Настройка картотек', 'STOR', 1, NULL, 'Нет', 0),
  (363, 'Изменение начальных остатков', 'STOR', 1, NULL, 'Нет', 0),
  (364, 'Изменение выделенных утилитой', 'STOR', 1, NULL, 'Нет', 0),
  (365, 'Excel отчеты', 'STOR', 3, 'Просмотр;Добавление;Изменение;Удаление;Импорт;Экспорт', 'Просмотр', 0)
ON CONFLICT DO NOTHING;

INSERT INTO UsrRights (usr, defcode, value)
SELECT v.usr, v.defcode, v.value
  FROM (VALUES (1, 361, 'Изменение'), (1, 362, 'Да'), (1, 363, 'Да'), (1, 364, 'Да'),
               (1, 365, 'Просмотр;Добавление;Изменение;Удаление;Импорт;Экспорт')) AS v(usr, defcode, value)
 WHERE NOT EXISTS (SELECT 1 FROM UsrRights r WHERE r.usr = v.usr AND r.defcode = v.defcode);

-- A receipt, an issue and a transfer of the workplace in the current month (where the journals'
-- date filter starts), their lines put on the cards as the records put them.
INSERT INTO stordoc (DefCode, Place, Shuser, Reg, Plan_Id, NumReg, DateReg, DatePer, NumDem, DateDem, CodeSrc, SprSrc, SklSrc,
                     SklDst, RspSrc, RspDst, AccSrc, AccDst, BudCode, Comm)
SELECT v.def, '36', 'admin', 20, 'ПЛАН', v.num, v.d, date_trunc('month', v.d), v.num, v.d, v.src, 1, v.sklsrc, v.skldst, v.rspsrc,
       v.rspdst, v.accsrc, v.accdst, 1, v.comm
  FROM (VALUES (1, '1', date_trunc('month', LOCALTIMESTAMP(0)), 0, 0, 61, 0, 1002, '', '105.34', 'Поступление бумаги'),
               (2, '1', date_trunc('month', LOCALTIMESTAMP(0)) + INTERVAL '1 day', 0, 61, 0, 1002, 0, '105.34', '', 'Выдача картриджей'),
               (3, '1', date_trunc('month', LOCALTIMESTAMP(0)) + INTERVAL '2 days', 0, 62, 0, 1003, 1003, '105.36', '105.36', 'Тонер в запчасти'))
       AS v(def, num, d, src, sklsrc, skldst, rspsrc, rspdst, accsrc, accdst, comm)
 WHERE NOT EXISTS (SELECT 1 FROM stordoc WHERE Place = '36');

INSERT INTO storlsn (DocCode, DefCode, CardDef, BudCode, Reg, NomSrc, NomDst, CardSrc, AccSrc, AccDst, PacSrc, PacDst, EdpSrc, EdpDst,
                     CPacSrc, CntSrc, CntPac, Cnt, CostSrc, CostDst, SumSrc, SumDst)
SELECT d.KeyDoc, d.DefCode, v.kind, 1, 20, v.nom, v.nom,
       COALESCE((SELECT c.KeyCard FROM storcard c WHERE c.Place = '36' AND c.NomCode = v.nom AND c.DefCode = 1 ORDER BY c.KeyCard LIMIT 1), 0)
         * (v.kind % 2),
       d.AccSrc, d.AccDst, v.pac, v.pac, 1, 1, v.cnt, v.cnt, v.cnt, v.cnt, v.cost, v.cost, v.cost * v.cnt, v.cost * v.cnt
  FROM stordoc d
  JOIN (VALUES (1, 2, 9001, 6, 10.000, 350.00), (2, 1, 9002, 1, 2.000, 4200.00), (3, 3, 9003, 2, 0.500, 1800.00))
       AS v(def, kind, nom, pac, cnt, cost) ON v.def = d.DefCode
 WHERE d.Place = '36' AND NOT EXISTS (SELECT 1 FROM storlsn l WHERE l.DocCode = d.KeyDoc);

SELECT StorLsnCardAdd(l.KeyLsn) FROM storlsn l JOIN stordoc d ON d.KeyDoc = l.DocCode
 WHERE d.Place = '36' AND COALESCE(l.CardDst, 0) = 0 AND l.CardDef IN (2, 3)
   AND NOT EXISTS (SELECT 1 FROM storcard c WHERE c.DefCode = 2 AND c.NomCode = 9003);
SELECT StorLsnCardAdd(l.KeyLsn) FROM storlsn l JOIN stordoc d ON d.KeyDoc = l.DocCode
 WHERE d.Place = '36' AND l.CardDef = 1 AND l.KeyLsn = (SELECT max(KeyLsn) FROM storlsn WHERE CardDef = 1)
   AND (SELECT CntPac FROM storcard WHERE KeyCard = l.CardSrc) = 6;
SELECT StorDocCalcSum(KeyDoc) FROM stordoc WHERE Place = '36';

-- A second receipt of the workplace, billed: a bill made from it with its link, and a payment
-- of this month at the workplace.
INSERT INTO stordoc (DefCode, Place, Shuser, Reg, Plan_Id, NumReg, DateReg, DatePer, NumDem, DateDem, SprSrc, AccDst, BudCode,
                     SumDst, SumFull, Comm)
SELECT 1, '36', 'admin', 20, 'ПЛАН', '2', date_trunc('month', LOCALTIMESTAMP(0)) + INTERVAL '3 days',
       date_trunc('month', LOCALTIMESTAMP(0)), 'Т-5', date_trunc('month', LOCALTIMESTAMP(0)) + INTERVAL '3 days', 1, '105.34', 1,
       1500, 1500, 'Поступление по счету-фактуре'
 WHERE NOT EXISTS (SELECT 1 FROM stordoc WHERE Place = '36' AND DefCode = 1 AND NumReg = '2');
INSERT INTO bill (FlgDir, Place, CodeType, NumReg, DateReg, NumTrb, DateTrb, SprSrc, CodeSrc, SprRec, CodeRec, SprDst, CodeDst,
                  SprPay, CodePay, SumPrc, SumPay, SumStr, PMonth, PYear, Comm, BudCode, Reg)
SELECT 1, '36', 383, 'С-1', d.DateReg, d.NumDem, d.DateDem, 1, 10, 1, 10, 1, 1, 1, 1, d.SumDst, 0, 0,
       EXTRACT(MONTH FROM d.DateReg)::int, EXTRACT(YEAR FROM d.DateReg)::int, d.Comm, 1, 20
  FROM stordoc d
 WHERE d.Place = '36' AND d.DefCode = 1 AND d.NumReg = '2' AND NOT EXISTS (SELECT 1 FROM bill WHERE Place = '36' AND NumReg = 'С-1');
INSERT INTO listblc (KeyBill, Name, CodeType, SumAll, SumBase, SumNom)
SELECT b.keybill, b.Comm, 383, b.SumPrc, b.SumPrc, b.SumPrc FROM bill b
 WHERE b.Place = '36' AND b.NumReg = 'С-1' AND NOT EXISTS (SELECT 1 FROM listblc l WHERE l.KeyBill = b.keybill);
INSERT INTO BillRefs (KeyBill, Arm_Id, Tbl_Id, Doc_Id, Doc_Date, Doc_Num, Comm)
SELECT b.keybill, 'stor', 'stordoc', d.KeyDoc, d.DateReg, d.NumReg, d.Comm
  FROM bill b JOIN stordoc d ON d.Place = '36' AND d.DefCode = 1 AND d.NumReg = '2'
 WHERE b.Place = '36' AND b.NumReg = 'С-1' AND NOT EXISTS (SELECT 1 FROM BillRefs r WHERE r.KeyBill = b.keybill);
INSERT INTO pay (FlgDir, FlgSts, NumReg, DateReg, NumRec, DateRec, CodeType, SprPay, CodePay, SprRec, CodeRec,
                 SumPrc, SumPay, SumStr, Comm, Place, BudCode, Reg, SrcFin)
SELECT 0, 0, 'С-1', current_date, '36', current_date, 386, 1, 10, 1, 1, 1500, 0, 0, 'Оплата по складскому документу', '36', 1, 20, 1
 WHERE NOT EXISTS (SELECT 1 FROM pay WHERE Place = '36' AND NumReg = 'С-1');
