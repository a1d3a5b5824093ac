-- Demo claims of two centres with their lines (one confirmed unchanged, one confirmed with
-- another quantity, one awaiting confirmation), and the item lines and an agreement with its
-- breakdown for the demo procurements of tender.

INSERT INTO ZakClaim (Id, Reg, NumReg, DateReg, DateBeg, DateEnd, Comm, Status, ZakCode, UserID, ChgDate)
SELECT v.Id, 20, v.NumReg, make_date(y, v.M, v.D), make_date(y, v.M, 1), make_date(y, 12, 31), v.Comm, v.Status, v.ZakCode, 1,
       make_date(y, v.M, v.D)
  FROM (VALUES (3101, 1, 1, 20, 'Канцелярские товары на первый квартал', 1, NULL::int),
               (3102, 2, 2, 3, 'Хозяйственные товары', 0, NULL),
               (3103, 3, 2, 10, 'Компьютеры для бухгалтерии', 2, 3902)) AS v(Id, NumReg, M, D, Comm, Status, ZakCode),
       (SELECT extract(year FROM CURRENT_DATE)::int AS y) yr
ON CONFLICT DO NOTHING;

INSERT INTO ZakClaimLst (Id, HdrCode, Confirm, NomCode, Descr, COSGU, Cbc, OKDP, Ord, OKPD, Model, EDIzm, Quantity, Cost, SumAll,
                         NewNomCode, NewDescr, NewCOSGU, NewCbc, NewOKDP, NewOrd, NewOKPD, NewModel, NewEDIzm, NewQuantity, NewCost,
                         NewSumAll, UserID, ChgDate)
VALUES (3101, 3101, 1, 1001, 'Ручка шариковая синяя', '340', '00201040000000000244', NULL, NULL, NULL, 'Стандарт', NULL, 100, 25, 2500,
        1001, 'Ручка шариковая синяя', '340', '00201040000000000244', NULL, NULL, NULL, 'Стандарт', NULL, 100, 25, 2500, 1, CURRENT_DATE),
       (3102, 3101, 1, 1002, 'Мыло хозяйственное 200 г', '340', '00201040000000000244', NULL, NULL, NULL, NULL, NULL, 50, 40, 2000,
        1002, 'Мыло хозяйственное 200 г', '340', '00201040000000000244', NULL, NULL, NULL, NULL, NULL, 30, 40, 1200, 1, CURRENT_DATE),
       (3103, 3102, 0, 1002, 'Мыло жидкое', '340', NULL, NULL, NULL, NULL, NULL, NULL, 20, 60, 1200,
        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1, CURRENT_DATE),
       (3104, 3103, 1, NULL, 'Системный блок', '310', '00201040000000000244', NULL, NULL, '26.20.11', 'Офис-3', NULL, 4, 60000, 240000,
        NULL, 'Системный блок', '310', '00201040000000000244', NULL, NULL, '26.20.11', 'Офис-3', NULL, 4, 60000, 240000, 1, CURRENT_DATE)
ON CONFLICT DO NOTHING;

INSERT INTO ZakLst (Id, HdrCode, HdrKind, NomCode, Descr, COSGU, Cbc, OKDP, Ord, OKPD, Model, EDIzm, Quantity, Cost, SumAll)
VALUES (3101, 3902, 1, NULL, 'Системный блок', '310', '00201040000000000244', NULL, NULL, '26.20.11', 'Офис-3', NULL, 4, 60000, 240000),
       (3102, 3901, 1, NULL, 'Охрана здания управления', '226', '00201040000000000244', NULL, NULL, '80.10.12', NULL, NULL, 12, 26666.6667,
        320000),
       (3103, 3110, 2, NULL, 'Продление охраны на декабрь', '226', '00201040000000000244', NULL, NULL, '80.10.12', NULL, NULL, 1, 26666.67,
        26666.67)
ON CONFLICT DO NOTHING;

INSERT INTO ZakDopHdr (Id, ZakCode, NumReg, DateReg, SoglRast, SumAll, Comm, UserID, ChgDate)
SELECT 3110, 3901, '1', make_date(y, 11, 25), 0, 26666.67, 'Продление срока оказания услуг', 1, make_date(y, 11, 25)
  FROM (SELECT extract(year FROM CURRENT_DATE)::int AS y) yr
ON CONFLICT DO NOTHING;
