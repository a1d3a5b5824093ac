-- Three plan-schedule items of this year at the city head centre: two planned procurements and
-- one for small businesses (type 6 is not among the demo types, so its name stays empty).
INSERT INTO ZakPlanHdr (Id, NumReg, DateReg, DateBeg, DateEnd, DateExec, Q, TypeCode, SrcFin, COSGU, Cbc, Comm, BegCost, YearSum,
                        Year1Sum, Year2Sum, OKPD, MinComm, Quantity, FinComm, ForGuard, DateRazm, Zakl, UserID, ChgDate, Reg, Code,
                        AvansProc, PerPostav, IsPlus, NaimMeropr, OzhRes, PerZakup, IsObsuzh)
SELECT v.Id, v.NumReg, make_date(y, 1, 15), make_date(y, v.M, 1), make_date(y, 12, 31), make_date(y, 12, 31), (v.M + 2) / 3,
       v.TypeCode, 1, v.Cosgu, '00201040000000000244', v.Comm, v.Cost, v.Cost, v.Cost / 2, 0, v.Okpd, v.Comm, v.Quantity,
       'Без аванса', 0, make_date(y, v.M, 1), v.Zakl, 1, make_date(y, 1, 15), 20, v.Code, 0, 'ежемесячно', 0,
       'Обеспечение деятельности учреждения', 'Бесперебойная работа', v.PerZakup, 0
  FROM (VALUES (3911, 1, 2, 1, '226', 'Охрана здания управления', 320000::numeric, '80.10.12', 1::numeric, 1, '1-226', 'февраль'),
               (3912, 2, 4, 3, '310', 'Компьютеры для бухгалтерии', 240000, '26.20.11', 6, 0, '2-310', 'апрель'),
               (3913, 3, 7, 6, '221', 'Услуги связи', 90000, '61.10.11', 12, 0, '3-221', 'июль'))
       AS v(Id, NumReg, M, TypeCode, Cosgu, Comm, Cost, Okpd, Quantity, Zakl, Code, PerZakup),
       (SELECT extract(year FROM CURRENT_DATE)::int AS y) yr
ON CONFLICT DO NOTHING;

-- The demo templates of the plan-schedule's three workbooks for tender: the title parameters, the
-- items' range "Query", the range "QCbc" of the sums by classification code and the totals.
INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'tender', 'План-график размещения заказов', 'План-график размещения заказов', :'templates/tender/order-placement-schedule.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE Arm = 'tender' AND Name = 'План-график размещения заказов');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'tender', 'План-график закупок', 'План-график закупок', :'templates/tender/procurement-schedule.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE Arm = 'tender' AND Name = 'План-график закупок');

INSERT INTO XLReportHdr (Arm, Name, Comm, Template)
SELECT 'tender', 'Форма плана закупок', 'Форма плана закупок', :'templates/tender/procurement-plan.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE Arm = 'tender' AND Name = 'Форма плана закупок');
