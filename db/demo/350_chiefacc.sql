-- Demo rows of chiefacc: a small chart of accounts with its opening balances, a journal, two
-- operation templates, document types, universal documents of the city head centre with their
-- entries (one of them correcting), and the template of the accounting certificate.
INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, SrcFin, ByCosgu, Del) VALUES
  ('ПЛАН', '101', '101', 'Основные средства', 1, 0, 0, 1, 0, 0),
  ('ПЛАН', '101.1', '1', 'Жилые помещения', 0, 0, 0, 1, 0, 0),
  ('ПЛАН', '101.3', '3', 'Нежилые помещения', 0, 0, 0, 1, 0, 0),
  ('ПЛАН', '201', '201', 'Денежные средства', 1, 0, 0, 1, 0, 0),
  ('ПЛАН', '201.11', '11', 'Денежные средства на лицевых счетах', 0, 0, 0, 1, 0, 0),
  ('ПЛАН', '302', '302', 'Расчеты по принятым обязательствам', 1, 1, 0, 1, 0, 0),
  ('ПЛАН', '302.11', '11', 'Расчеты по заработной плате', 0, 1, 0, 1, 1, 0),
  ('ПЛАН', '302.21', '21', 'Расчеты по услугам связи', 0, 1, 0, 1, 0, 0),
  ('ПЛАН', '401.10', '10', 'Доходы текущего финансового года', 0, 1, 0, 1, 0, 0),
  ('ПЛАН', '401.20', '20', 'Расходы текущего финансового года', 0, 0, 0, 1, 0, 0),
  ('ПЛАН', '401', '401', 'Финансовый результат экономического субъекта', 1, 2, 0, 1, 0, 0),
  ('ПЛАН', '302.34', '34', 'Расчеты по приобретению материальных запасов', 0, 1, 0, 1, 0, 0),
  ('ПЛАН', '304', '304', 'Прочие расчеты с кредиторами', 1, 2, 0, 1, 0, 0),
  ('ПЛАН', '304.04', '04', 'Внутриведомственные расчеты', 0, 2, 0, 1, 0, 0)
ON CONFLICT DO NOTHING;

-- The COSGU codes the demo accounts take: the services on the settlement accounts, every code on
-- the cash and the expenses; "*" marks a side's default.
INSERT INTO BuhCOSGUByPlan (Plan_Id, Path, COSGU, Deb, Cre)
SELECT 'ПЛАН', v.Path, v.COSGU, v.Deb, v.Cre
  FROM (VALUES ('302.21', '221', '*', '*'), ('302.23', '223', '*', '*'),
               ('201.11', '221', NULL, NULL), ('201.11', '223', NULL, NULL), ('201.11', '226', NULL, NULL), ('201.11', '290', NULL, NULL),
               ('401.20', '221', NULL, NULL), ('401.20', '223', NULL, NULL), ('401.20', '226', NULL, NULL), ('401.20', '290', NULL, NULL))
       AS v(Path, COSGU, Deb, Cre)
 WHERE NOT EXISTS (SELECT 1 FROM BuhCOSGUByPlan WHERE Plan_Id = 'ПЛАН');

-- The opening balances of the year: the closing that makes the chart current.
INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, CBC, COSGU, DebBeg, CreBeg)
SELECT 'ПЛАН', v.Path, DATE '2026-01-01', 1, 20, v.CBC, v.COSGU, v.DebBeg, v.CreBeg
  FROM (VALUES ('201.11', '00201040000000000500', '', 850000, 0),
               ('101.3', '00201040000000000500', '', 1200000, 0),
               ('401.10', '00201040000000000500', '', 0, 2050000)) AS v(Path, CBC, COSGU, DebBeg, CreBeg)
 WHERE NOT EXISTS (SELECT 1 FROM buhost WHERE Plan_Id = 'ПЛАН');

INSERT INTO BUHZHO (Plan_Id, Shifr, Name)
SELECT 'ПЛАН', '1', 'Журнал операций по счету "Касса"'
 WHERE NOT EXISTS (SELECT 1 FROM BUHZHO WHERE Plan_Id = 'ПЛАН');

INSERT INTO buhhoper (Plan_Id, shifr, name, Del)
SELECT 'ПЛАН', v.shifr, v.name, 0
  FROM (VALUES ('ЗП', 'Начисление и выплата заработной платы'), ('СВ', 'Оплата услуг связи'),
               ('РФ', 'Реформация: перенос остатков на расходы')) AS v(shifr, name)
 WHERE NOT EXISTS (SELECT 1 FROM buhhoper WHERE Plan_Id = 'ПЛАН');

INSERT INTO buhdoper (hcode, Plan_Id, Deb, Cre, Sign, Value, Comm, DebCOSGU, CreCOSGU)
SELECT h.code, 'ПЛАН', v.Deb, v.Cre, v.Sign, v.Value, v.Comm, v.DebCOSGU, v.CreCOSGU
  FROM buhhoper h
  JOIN (VALUES ('ЗП', '401.20', '302.11', NULL, NULL, 'Начислена заработная плата', '211', '211'),
               ('ЗП', '302.11', '201.11', NULL, NULL, 'Выплачена заработная плата', '211', '211'),
               ('СВ', '401.20', '302.21', NULL, NULL, 'Начислено за услуги связи', '221', '221'),
               ('СВ', '302.21', '201.11', NULL, NULL, 'Оплачены услуги связи', '221', '221'),
               ('РФ', '401.10', 'КР', '%', 100, 'Реформация баланса', NULL, NULL)) AS v(shifr, Deb, Cre, Sign, Value, Comm, DebCOSGU, CreCOSGU)
    ON v.shifr = h.shifr
 WHERE h.Plan_Id = 'ПЛАН'
   AND NOT EXISTS (SELECT 1 FROM buhdoper d WHERE d.hcode = h.code);

INSERT INTO reference (code, type, shifr, name, del) VALUES
  (46, 'Документ', 'БС', 'Бухгалтерская справка', 0),
  (47, 'Документ', 'КС', 'Корректирующая справка', 0)
ON CONFLICT DO NOTHING;

-- Universal documents of budget 1 at the city head centre and their entries.
INSERT INTO BUHUNIDOC (KeyDoc, CodeSpr, DateReg, NumDoc, SumDoc, BudCode, Reg, Comm, Place, Shuser, Plan_Id, FlgType) VALUES
  (1, 46, '2026-02-10', 'БС-1', 185000, 1, 20, 'Заработная плата за январь', '01', 'admin', 'ПЛАН', 0),
  (2, 46, '2026-03-05', 'БС-2', 12400.50, 1, 20, 'Услуги связи за февраль', '01', 'admin', 'ПЛАН', 0),
  (3, 47, '2026-03-20', 'КС-1', -2400, 1, 20, 'Исправление КОСГУ по связи', '01', 'admin', 'ПЛАН', 1)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('buhunidoc', 'keydoc'), (SELECT max(KeyDoc) FROM BUHUNIDOC));

INSERT INTO BUHPROV (Plan_Id, Place, Shuser, DateReg, DateDoc, NumDoc, Deb, Cre, DebCBC, DebCOSGU, CreCBC, CreCOSGU, SumPrv, Comm,
                     Sign, Value, BudCode, Reg, DebReg, CreReg, Table_Id, Doc_Id, HTable_Id, HDoc_Id, ZhoCode)
SELECT 'ПЛАН', '01', 'admin', v.DateReg, v.DateDoc, v.NumDoc, v.Deb, v.Cre, '00201040000000000500', v.Cosgu, '00201040000000000500',
       v.Cosgu, v.SumPrv, v.Comm, NULL, NULL, 1, 20, 20, 20, 'unidoc', v.Doc, 'unidoc', v.Doc,
       (SELECT min(Id) FROM BUHZHO WHERE Plan_Id = 'ПЛАН')
  FROM (VALUES (1, DATE '2026-02-10', DATE '2026-02-10', 'БС-1', '401.20', '302.11', '211', 92500::numeric, 'Начислена заработная плата'),
               (1, DATE '2026-02-10', DATE '2026-02-10', 'БС-1', '302.11', '201.11', '211', 92500, 'Выплачена заработная плата'),
               (2, DATE '2026-03-05', DATE '2026-03-05', 'БС-2', '401.20', '302.21', '221', 6200.25, 'Начислено за услуги связи'),
               (2, DATE '2026-03-05', DATE '2026-03-05', 'БС-2', '302.21', '201.11', '221', 6200.25, 'Оплачены услуги связи'),
               (3, DATE '2026-03-01', DATE '2026-02-28', 'БС-2', '401.20', '302.21', '221', -2400, 'Сторно: неверный КОСГУ')) AS v(Doc, DateReg, DateDoc, NumDoc, Deb, Cre, Cosgu, SumPrv, Comm)
 WHERE NOT EXISTS (SELECT 1 FROM BUHPROV WHERE Table_Id = 'unidoc');

-- The certificate's template for the workstation "chiefacc".
INSERT INTO XLReportHdr (Arm, Name, Template)
SELECT 'chiefacc', '05040833 (Бухгалтерская справка)', :'templates/chiefacc/0504833-accounting-note.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE Arm = 'chiefacc' AND Name = '05040833 (Бухгалтерская справка)');

-- The workbook of the journal of operations for the workstation "chiefacc".
INSERT INTO XLReportHdr (Arm, Name, Template)
SELECT 'chiefacc', 'Журнал операций', :'templates/chiefacc/operations-journal.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE Arm = 'chiefacc' AND Name = 'Журнал операций');

-- The chief accountant's own workplace with its journal-orders and statement.
INSERT INTO wrkplace (place, name, GrpPlace)
SELECT '13', 'Главный бухгалтер', 'СЧЕТА'
 WHERE NOT EXISTS (SELECT 1 FROM wrkplace WHERE place = '13');

INSERT INTO buhorved (shifr, name, type, place, Filter)
SELECT v.shifr, v.name, v.type, '13', v.Filter
  FROM (VALUES ('1', 'Журнал-ордер по счету 201.11', 1, '201.11'), ('2', 'Журнал-ордер по расчетам', 1, '302'),
               ('1', 'Ведомость по расходам', 0, '401.20')) AS v(shifr, name, type, Filter)
 WHERE NOT EXISTS (SELECT 1 FROM buhorved WHERE place = '13');

-- The opening balances' closing marker and its history row; a balance and an entry left behind
-- by an account removed from the chart, for the chief accountant's checks.
INSERT INTO buhost (Plan_Id, Path, DateClose)
SELECT 'ПЛАН', '_', DATE '2026-01-01'
 WHERE NOT EXISTS (SELECT 1 FROM buhost WHERE Plan_Id = 'ПЛАН' AND Path = '_' AND DateClose = DATE '2026-01-01');
INSERT INTO BuhPlanHst (Plan_Id, DateClose, Del, ExeId, UserID, ChgDate)
SELECT 'ПЛАН', DATE '2026-01-01', 1, NULL, 1, TIMESTAMP '2025-12-31 18:30:00'
 WHERE NOT EXISTS (SELECT 1 FROM BuhPlanHst WHERE Plan_Id = 'ПЛАН');
INSERT INTO buhost (Plan_Id, Path, DateClose, BudCode, Reg, CBC, COSGU, DebBeg, CreBeg)
SELECT 'ПЛАН', '209.30', DATE '2026-01-01', 1, 20, '00201040000000000500', '', 1500, 0
 WHERE NOT EXISTS (SELECT 1 FROM buhost WHERE Plan_Id = 'ПЛАН' AND Path = '209.30');
INSERT INTO BUHPROV (Plan_Id, Place, Shuser, DateReg, DateDoc, NumDoc, Deb, Cre, DebCBC, CreCBC, SumPrv, Comm, BudCode, Reg, DebReg,
                     CreReg, ZhoCode)
SELECT 'ПЛАН', '13', 'admin', DATE '2026-01-20', DATE '2026-01-20', 'Р-7', '209.30', '303.05', '00201040000000000500',
       '00201040000000000500', 1500, 'Возмещение по удаленному счету', 1, 20, 20, 20, (SELECT min(Id) FROM BUHZHO WHERE Plan_Id = 'ПЛАН')
 WHERE NOT EXISTS (SELECT 1 FROM BUHPROV WHERE Plan_Id = 'ПЛАН' AND Deb = '209.30');

-- The administrator decides which users change which centres' rows.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES
  (350, 'АРМ "Итогар"', '', 0, NULL, NULL, 1),
  (351, 'Изменение доступов к ЦОУ', 'АРМ "Итогар"', 2, 'Нет;Да', 'Нет', 0)
ON CONFLICT DO NOTHING;
INSERT INTO UsrRights (usr, defcode, value)
SELECT 1, 351, 'Да' WHERE NOT EXISTS (SELECT 1 FROM UsrRights WHERE usr = 1 AND defcode = 351);
