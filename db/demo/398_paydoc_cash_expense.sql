-- Demo rows of paydoc's budget reports: financing received on the treasury account this month
-- and the cash expense paid from it, for two codes of budget 1 at the city centre, so that the
-- cash-expense decoding and the limit execution report have rows over the demo data.
INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, SrcFin, ByCosgu, Del) VALUES
  ('ПЛАН', '304.05', '05', 'Расчеты по платежам из бюджета с финансовым органом', 0, 2, 0, 1, 0, 0)
ON CONFLICT DO NOTHING;

-- The treasury account's credit is the cash expense against limits unless the site set its own.
INSERT INTO BuhSetAnIspBud (Plan_Id, Acc304_05, Acc304_04, Acc304_05_1) VALUES ('ПЛАН', '304.05', '304.04', '304.05')
ON CONFLICT (Plan_Id) DO UPDATE SET Acc304_05_1 = EXCLUDED.Acc304_05_1 WHERE BuhSetAnIspBud.Acc304_05_1 IS NULL;

-- Dated in the first days of the current month (never after today), so that the reports' default
-- periods show them.
INSERT INTO BUHPROV (Plan_Id, Place, Shuser, DateReg, DateDoc, NumDoc, Deb, Cre, DebCBC, DebCOSGU, CreCBC, CreCOSGU, SumPrv, Comm,
                     BudCode, Reg, DebReg, CreReg)
SELECT 'ПЛАН', '01', 'admin', d.DateReg, d.DateReg, v.NumDoc, v.Deb, v.Cre, '00201040000000000244', v.Cosgu, '00201040000000000244', v.Cosgu,
       v.SumPrv, v.Comm, 1, 20, 20, 20
  FROM (VALUES (0, 'ФИН-1', '304.05', '304.04', '221', 40000::numeric, 'Получено финансирование'),
               (0, 'ФИН-1', '304.05', '304.04', '223', 90000, 'Получено финансирование'),
               (1, '71', '302.21', '304.05', '221', 12350, 'Оплата услуг связи'),
               (2, '72', '302.23', '304.05', '223', 48720.35, 'Оплата коммунальных услуг')) AS v(Day, NumDoc, Deb, Cre, Cosgu, SumPrv, Comm)
 CROSS JOIN LATERAL (SELECT LEAST(date_trunc('month', CURRENT_DATE)::date + v.Day, CURRENT_DATE) AS DateReg) AS d
 WHERE NOT EXISTS (SELECT 1 FROM BUHPROV WHERE Plan_Id = 'ПЛАН' AND (Deb = '304.05' OR Cre = '304.05'));
