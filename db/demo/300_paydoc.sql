-- Demo rows of paydoc: the own organisation and its counterparties, a settlement account, a
-- clerk of the Eastern district centre, COSGU codes, two budget obligations and payment orders
-- in every state with their basis documents.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'buh5') THEN
    CREATE ROLE buh5 LOGIN;
  END IF;
END
$$;
GRANT amb_user TO buh5;

INSERT INTO AmbReg (Id, Shifr, Del, Name, FirmCode, IsClose) VALUES
  (5, '005', 0, 'ЦОУ Восточного района', NULL, 0)
ON CONFLICT DO NOTHING;

INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm, IsGrp) VALUES
  (4, 'buh5', 'buh5', 'Бухгалтер Восточного ЦОУ', 0)
ON CONFLICT DO NOTHING;
INSERT INTO UsrRights (usr, defcode, value)
  SELECT 4, 101, 'Восточный' WHERE NOT EXISTS (SELECT 1 FROM UsrRights WHERE usr = 4 AND defcode = 101);

INSERT INTO Firm (code, shifr, name, del, path, flggrp, Kind, Inn, KPP, NameBank, Mfo, Kabank, Account) VALUES
  (1, 'УО', 'Управление образования администрации города', 0, '\', '', 0, '5902290123', '590201001',
      'Отделение Пермь', '045773001', '', '40204810800000000123'),
  (2, 'ЭНЕРГО', 'ООО "Городская энергосбытовая компания"', 0, '\', '', 0, '5904123456', '590401001',
      'ПАО Сбербанк', '045773603', '30101810900000000603', '40702810449770012345'),
  (3, 'ВОДОКАНАЛ', 'ООО "Новогор-Прикамье"', 0, '\', '', 0, '5902817382', '590201001',
      'ПАО Сбербанк', '045773603', '30101810900000000603', '40702810549090112233'),
  (4, 'СВЯЗЬ', 'ПАО "Ростелеком"', 0, '\', '', 0, '7707049388', '590243001',
      'Банк ВТБ (ПАО)', '045773790', '30101810822230000790', '40702810400000004242'),
  (5, 'УФК', 'УФК по Пермскому краю (ИФНС по Ленинскому району)', 0, '\', '', 0, '5902293308', '590201001',
      'Отделение Пермь', '045773001', '', '40101810700000010003')
ON CONFLICT DO NOTHING;

-- The banks of the organisations above ("Справочники → Банки").
INSERT INTO AmbBank (ID, Name, Del, MFO, Kabank) VALUES
  (3001, 'Отделение Пермь', 0, '045773001', ''),
  (3002, 'ПАО Сбербанк', 0, '045773603', '30101810900000000603'),
  (3003, 'Банк ВТБ (ПАО)', 0, '045773790', '30101810822230000790')
ON CONFLICT DO NOTHING;

-- Standard payment purposes ("Справочники → Типовые назначения").
INSERT INTO reference (code, type, shifr, name, del) VALUES
  (3001, 'назн-ие', 'АВАНС', 'Авансовый платеж', 0),
  (3002, 'назн-ие', 'ДОГ', 'Оплата по договору', 0),
  (3003, 'назн-ие', 'СЧЕТ', 'Оплата по счету', 0)
ON CONFLICT DO NOTHING;

INSERT INTO BANKACC (Id, Account, Comm, Del, CodeFrm, BudCode, RegCode, Ssuda) VALUES
  (1, '40204810800000000123', 'Бюджетный счет управления', 0, 1, NULL, 20, 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('bankacc', 'id'), (SELECT max(Id) FROM BANKACC));

INSERT INTO BuhCOSGU (Id, Shifr, Name, Del) VALUES
  (1, '221', 'Услуги связи', 0),
  (2, '223', 'Коммунальные услуги', 0),
  (3, '226', 'Прочие работы, услуги', 0),
  (4, '290', 'Прочие расходы', 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('buhcosgu', 'id'), (SELECT max(Id) FROM BuhCOSGU));

INSERT INTO AmbContract (KeyCnt, NumCnt, DateCnt, Comm, Del, SprCor, CodeCor, RegCode, IsBO, NumBO, DateBO, SumRub, NumBOOFK) VALUES
  (1, 'Э-17/2026', '2026-01-15', 'Поставка электроэнергии', 0, 1, 2, 20, 1, '0156300001', '2026-01-20', 600000, '03563000100026000017'),
  (2, 'В-3/2026', '2026-01-18', 'Водоснабжение и водоотведение', 0, 1, 3, 20, 1, '0156300002', '2026-01-25', 240000, '03563000100026000018')
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('ambcontract', 'keycnt'), (SELECT max(KeyCnt) FROM AmbContract));

INSERT INTO plp (keyplp, NumDoc, DateReg, RegCode, place, shuser, CodePay, CodeRec, Name_Pay, INN_Pay, KPP_Pay, Account_Pay,
                 Bank_Pay, Bic_Pay, Name_Rec, INN_Rec, KPP_Rec, Account_Rec, Bank_Rec, BIC_Rec, Kabank_Rec, SumDoc, Fix, FixText,
                 OperPay, TurnPay, COSGU, BCCFix, CurStat, FlgExec, DateExec, DateSend, FlgErr, FlgRemoved, DateRemoved,
                 UserRemoved, CommRemoved, CntCode, NumObyaz, NumSed, DemType, GRBS, UseNDS, PrcNDS, SumNDS, DopFix)
SELECT k, k, d, r, '01', 'admin', 1, rec, 'Управление образования администрации города', '5902290123', '590201001',
       '40204810800000000123', 'Отделение Пермь', '045773001', f.name, f.Inn, f.KPP, f.Account, f.NameBank, f.Mfo, f.Kabank,
       s, p, p, '01', '5', c, '00207020000000000500', st, ex, CASE WHEN ex = 1 THEN d + INTERVAL '2 day' END,
       CASE WHEN sent THEN d + INTERVAL '1 day' END, err, rm, CASE WHEN rm = 1 THEN d + INTERVAL '3 day' END,
       CASE WHEN rm = 1 THEN 'admin' END, CASE WHEN rm = 1 THEN 'Ошибка в реквизитах получателя' END,
       cnt, CASE cnt WHEN 1 THEN '03563000100026000017' WHEN 2 THEN '03563000100026000018' END,
       CASE WHEN sent THEN '0000' || k END, 1, '074', 1, 20, round(s * 20 / 120, 2),
       'в т.ч. НДС 20% - ' || trunc(round(s * 20 / 120, 2)) || ' руб. ' ||
         lpad(((round(s * 20 / 120, 2) - trunc(round(s * 20 / 120, 2))) * 100)::int::text, 2, '0') || ' коп.'
-- The orders keep their days but move to the current month, so the list (which opens on the
-- current month) shows them whatever the day the demo database is made.
FROM (SELECT k, d + (date_trunc('month', CURRENT_DATE)::date - DATE '2026-11-01') AS d, r, rec, s, p, c, st, ex, sent, err, rm, cnt
FROM (VALUES
  (1, DATE '2026-11-02', 20, 2, 152400.00, 'Оплата электроэнергии за октябрь 2026 г. по договору Э-17/2026, сумма 152400.00', '223', 1, 1, true, 0, 0, 1),
  (2, DATE '2026-11-02', 20, 3, 48250.50, 'Оплата водоснабжения за октябрь 2026 г. по договору В-3/2026', '223', 1, 1, true, 0, 0, 2),
  (3, DATE '2026-11-05', 20, 4, 12800.00, 'Оплата услуг связи за октябрь 2026 г.', '221', 1, 1, true, 0, 0, NULL),
  (4, DATE '2026-11-09', 20, 5, 3500.00, 'Налог на имущество организаций за 3 квартал 2026 г.', '290', 1, 0, true, 0, 0, NULL),
  (5, DATE '2026-11-10', 20, 2, 1500.00, 'Пени за просрочку оплаты электроэнергии', '290', 1, 0, true, 1, 0, 1),
  (6, DATE '2026-11-12', 20, 4, 9900.00, 'Оплата междугородной связи, ошибочный счет', '221', 1, 0, false, 0, 1, NULL),
  (7, DATE '2026-11-16', 20, 3, 47100.00, 'Оплата водоснабжения за ноябрь 2026 г. по договору В-3/2026', '223', 0, 0, false, 0, 0, 2),
  (8, DATE '2026-11-16', 20, 2, 149800.00, 'Оплата электроэнергии за ноябрь 2026 г. по договору Э-17/2026', '223', 0, 0, false, 0, 0, 1),
  (9, DATE '2026-11-18', 5, 4, 6400.00, 'Оплата услуг связи школы № 12 за ноябрь 2026 г.', '221', 0, 0, false, 0, 0, NULL),
  (10, DATE '2026-11-18', 5, 3, 21500.00, 'Оплата водоснабжения школы № 12 за ноябрь 2026 г.', '223', 1, 0, false, 0, 0, NULL),
  (11, DATE '2026-11-19', 5, 2, 31200.00, 'Оплата электроэнергии школы № 12 за ноябрь 2026 г.', '223', 1, 1, true, 0, 0, NULL),
  (12, DATE '2026-11-20', 20, 5, 18700.00, 'Страховые взносы за октябрь 2026 г.', '290', 1, 1, true, 0, 0, NULL),
  (13, DATE '2026-11-23', 20, 4, 2200.00, 'Оплата доступа в интернет за ноябрь 2026 г.', '221', 0, 0, false, 0, 1, NULL),
  (14, DATE '2026-11-24', 7, 3, 8800.00, 'Оплата водоснабжения детского сада № 5', '223', 0, 0, false, 0, 0, NULL),
  (15, DATE '2026-11-25', 7, 2, 14300.00, 'Оплата электроэнергии детского сада № 5', '223', 1, 0, false, 0, 0, NULL),
  (16, DATE '2026-11-26', 20, 2, 1200.00, 'Оплата технологического присоединения', '226', 0, 0, false, 0, 0, NULL),
  (17, DATE '2026-11-27', 20, 4, 5100.00, 'Оплата услуг связи, дополнительные номера', '221', 1, 0, false, 0, 0, NULL),
  (18, DATE '2026-11-30', 20, 3, 47900.00, 'Оплата водоснабжения за декабрь 2026 г. (аванс) по договору В-3/2026', '223', 0, 0, false, 0, 0, 2),
  (19, DATE '2026-11-28', 20, 5, 3500.00, 'Налог на имущество организаций (уточнение)', '290', 1, 0, true, 1, 1, NULL),
  (20, DATE '2026-11-29', 5, 4, 6600.00, 'Оплата услуг связи школы № 12 за декабрь 2026 г.', '221', 0, 0, false, 0, 0, NULL)
) AS v0(k, d, r, rec, s, p, c, st, ex, sent, err, rm, cnt)) AS v
JOIN Firm f ON f.code = v.rec
ON CONFLICT DO NOTHING;
-- Two orders of the day the demo is made: the register of the day's orders opens on today.
INSERT INTO plp (keyplp, NumDoc, DateReg, RegCode, place, shuser, CodePay, CodeRec, Name_Pay, INN_Pay, KPP_Pay, Account_Pay,
                 Name_Rec, INN_Rec, KPP_Rec, Account_Rec, Bank_Rec, BIC_Rec, Kabank_Rec, SumDoc, Fix, FixText, OperPay,
                 TurnPay, COSGU, CurStat, FlgExec, FlgErr, FlgRemoved)
SELECT k, k, CURRENT_DATE, 20, '01', 'admin', 1, f.code, 'Управление образования администрации города', '5902290123',
       '590201001', '40204810800000000123', f.name, f.Inn, f.KPP, f.Account, f.NameBank, f.Mfo, f.Kabank, s, p, p, '01',
       '5', '223', 0, 0, 0, 0
FROM (VALUES (61, 2, 1000.00, 'Оплата электроэнергии (текущий платеж)'),
             (62, 3, 250.75, 'Оплата водоснабжения (текущий платеж)')) AS v(k, rec, s, p)
JOIN Firm f ON f.code = v.rec
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('plp', 'keyplp'), (SELECT max(keyplp) FROM plp));

-- Payment demands of the organisation on its payers, in the current month like the orders.
INSERT INTO plt (keyplt, NumDoc, datereg, Post, PayCond, AcceptDay, sumdoc, CodePay, CodeRec, CodeSrc, CodeDst, Fix, FixText,
                 OperPay, TurnPay, NdsRate, StrList, place, shuser, FlgExec)
SELECT k, k, date_trunc('month', CURRENT_DATE)::date + dd, 'почтой', 'Без акцепта', '5 дней', s, pay, 1, 1, pay, p, p,
       '02', '5', r, g, '01', 'admin', 0
FROM (VALUES (1, 3, 2, 11800.00, 'Возмещение расходов на электроэнергию по договору субаренды', 18, 'Электроэнергия'),
             (2, 8, 3, 2360.00, 'Возмещение расходов на водоснабжение за ноябрь', 18, 'Водоснабжение'),
             (3, 14, 4, 4500.00, 'Оплата аренды помещения за декабрь', 0, 'Аренда')) AS v(k, dd, pay, s, p, r, g)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('plt', 'keyplt'), (SELECT max(keyplt) FROM plt));

INSERT INTO PlpOsnovanie (KeyPlp, VidDoc, VidDocCode, NumDoc, DateDoc, Predmet, OSN_PLAT)
SELECT p.keyplp, 'Договор', NULL, c.NumCnt, c.DateCnt, c.Comm, 1
FROM plp p JOIN AmbContract c ON c.KeyCnt = p.CntCode
WHERE NOT EXISTS (SELECT 1 FROM PlpOsnovanie o WHERE o.KeyPlp = p.keyplp);
INSERT INTO PlpOsnovanie (KeyPlp, VidDoc, NumDoc, DateDoc, Predmet, OSN_PLAT)
SELECT p.keyplp, 'Счет', 'С-' || p.keyplp, p.DateReg - INTERVAL '3 day', 'Счет на оплату', 2
FROM plp p WHERE p.keyplp IN (3, 9, 12, 17)
  AND NOT EXISTS (SELECT 1 FROM PlpOsnovanie o WHERE o.KeyPlp = p.keyplp AND o.OSN_PLAT = 2);
