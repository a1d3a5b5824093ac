-- Demo rows of tender: the received-limit accounts of the chart and their report settings,
-- limits received this year for a few codes of budget 1 at the city head centre, their
-- distribution over OKPD codes, one pair that is not a procurement, and the procurement rights
-- of the administrator.
INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, SrcFin, ByCosgu, Del) VALUES
  ('ПЛАН', '501', '501', 'Лимиты бюджетных обязательств', 1, 0, 0, 1, 0, 0),
  ('ПЛАН', '501.05', '05', 'Полученные лимиты бюджетных обязательств', 0, 0, 0, 1, 1, 0),
  ('ПЛАН', '501.12', '12', 'Лимиты бюджетных обязательств к распределению', 0, 1, 0, 1, 1, 0)
ON CONFLICT DO NOTHING;

INSERT INTO BuhSetAnIspBud (Plan_Id, Acc501_05, Acc_501_12) VALUES ('ПЛАН', '501.05', '501.12')
ON CONFLICT (Plan_Id) DO UPDATE SET Acc501_05 = EXCLUDED.Acc501_05, Acc_501_12 = EXCLUDED.Acc_501_12
  WHERE BuhSetAnIspBud.Acc501_05 IS NULL AND BuhSetAnIspBud.Acc_501_12 IS NULL;

-- Dated in the current year, so that the year filter's default shows them.
INSERT INTO BUHPROV (Plan_Id, Place, Shuser, DateReg, DateDoc, NumDoc, Deb, Cre, DebCBC, DebCOSGU, CreCBC, CreCOSGU, SumPrv, Comm,
                     BudCode, Reg, DebReg, CreReg)
SELECT 'ПЛАН', '01', 'admin', make_date(extract(year FROM CURRENT_DATE)::int, v.M, v.D), make_date(extract(year FROM CURRENT_DATE)::int, v.M, v.D),
       v.NumDoc, '501.05', '501.12', v.Cbc, v.Cosgu, v.Cbc, v.Cosgu, v.SumPrv, 'Доведены лимиты бюджетных обязательств', 1, 20, 20, 20
  FROM (VALUES (1, 15, 'ЛБО-1', '00201040000000000244', '226', 500000::numeric),
               (1, 15, 'ЛБО-1', '00201040000000000244', '310', 300000),
               (1, 15, 'ЛБО-1', '00201040000000000244', '221', 80000),
               (1, 15, 'ЛБО-1', '00201040000000000111', '211', 1200000),
               (4, 10, 'ЛБО-2', '00201040000000000244', '226', 120000)) AS v(M, D, NumDoc, Cbc, Cosgu, SumPrv)
 WHERE NOT EXISTS (SELECT 1 FROM BUHPROV WHERE Plan_Id = 'ПЛАН' AND Deb = '501.05');

INSERT INTO ZakLimDistr (Id, Plan_Id, BudCode, Reg, y, CBC, COSGU, OKPD, SumAll, UserID, ChgDate)
SELECT v.Id, 'ПЛАН', 1, 20, extract(year FROM CURRENT_DATE)::int, v.Cbc, v.Cosgu, v.Okpd, v.SumAll, 1,
       make_date(extract(year FROM CURRENT_DATE)::int, 2, 3) + make_interval(hours => 10 + v.Id)
  FROM (VALUES (1, '00201040000000000244', '226', '80.10.12', 350000::numeric),
               (2, '00201040000000000244', '226', '43.21.10', 150000),
               (3, '00201040000000000244', '310', '26.20.11', 250000),
               (4, '00201040000000000244', '221', '61.10.11', 90000),
               (5, '00201040000000000244', '225', '81.29.12', 40000)) AS v(Id, Cbc, Cosgu, Okpd, SumAll)
 WHERE NOT EXISTS (SELECT 1 FROM ZakLimDistr);

INSERT INTO ZakCbcNoZak (Id, COSGU, Cbc, UserID, ChgDate)
SELECT 1, '211', '00201040000000000111', 1, make_date(extract(year FROM CURRENT_DATE)::int, 1, 20)
 WHERE NOT EXISTS (SELECT 1 FROM ZakCbcNoZak);

INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES
  (390, 'Закупки', '', 0, NULL, NULL, 1),
  (391, 'Закупки', 'Закупки', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт', 'Просмотр', 0),
  (392, 'Заявки', 'Закупки', 3, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт', 'Просмотр', 0),
  (393, 'Настройка', 'Закупки', 1, NULL, 'Нет', 0)
ON CONFLICT DO NOTHING;

INSERT INTO UsrRights (usr, defcode, value)
SELECT v.usr, v.defcode, v.value
  FROM (VALUES (1, 391, 'Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт'), (1, 392, 'Просмотр'), (1, 393, 'Да')) AS v(usr, defcode, value)
 WHERE NOT EXISTS (SELECT 1 FROM UsrRights r WHERE r.usr = v.usr AND r.defcode = v.defcode);

-- The procurement types of the reference "Типы закупки" and three procurements of this year at
-- the city head centre over the demo limits, one from a single supplier.
INSERT INTO ZakType (Id, name, del, ByKotir, SingleSrc, UserID, ChgDate)
SELECT v.Id, v.name, 0, v.ByKotir, v.SingleSrc, 1, make_date(extract(year FROM CURRENT_DATE)::int, 1, 10)
  FROM (VALUES (1, 'Открытый конкурс', 0, 0), (2, 'Запрос котировок', 1, 0), (3, 'Электронный аукцион', 2, 0),
               (4, 'Закупка у единственного поставщика', 0, 1)) AS v(Id, name, ByKotir, SingleSrc)
 WHERE NOT EXISTS (SELECT 1 FROM ZakType z WHERE z.Id = v.Id OR z.name = v.name);

INSERT INTO ZakHdr (Id, NumReg, DateReg, DateBeg, DateEnd, Q, TypeCode, SrcFin, SingleSrc, ForGuard, COSGU, Cbc, SMP, Comm, Cost,
                    OKPD, SupCode, Status, InCash, UserID, ChgDate, Reg)
SELECT v.Id, v.NumReg, make_date(y, v.M, v.D), make_date(y, v.M, v.D), make_date(y, 12, 31), (v.M + 2) / 3, v.TypeCode, 1,
       v.SingleSrc, 0, v.Cosgu, '00201040000000000244', 0, v.Comm, v.Cost, v.Okpd, v.SupCode, v.Status, 0, 1, make_date(y, v.M, v.D), 20
  FROM (VALUES (3901, 1, 2, 5, 2, 0, '226', 'Охрана здания управления', 320000::numeric, '80.10.12', 2, 1),
               (3902, 2, 2, 20, 3, 0, '310', 'Компьютеры для бухгалтерии', 240000, '26.20.11', 4, 2),
               (3903, 3, 3, 1, 4, 1, '221', 'Услуги связи', 90000, '61.10.11', 4, 0)) AS v(Id, NumReg, M, D, TypeCode, SingleSrc, Cosgu,
                                                                                       Comm, Cost, Okpd, SupCode, Status),
       (SELECT extract(year FROM CURRENT_DATE)::int AS y) yr
ON CONFLICT DO NOTHING;
