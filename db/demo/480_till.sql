-- Demo rows of till: the cash accounts of the chart (one of another source of finance), the
-- cash orders of the current month of the city head centre's cashier: receipts and expenses,
-- posted and preliminary, one posted on an account of another source of finance (the green row
-- of the journal), an expense to an accountable person, two fund orders; their entries; and
-- the template of the KO-3 register.
INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, SrcFin, ByCosgu, Del) VALUES
  ('ПЛАН', '201.04', '04', 'Касса', 0, 0, 0, 1, 0, 0),
  ('ПЛАН', '208', '208', 'Расчеты с подотчетными лицами', 0, 0, 0, 1, 0, 0),
  ('ПЛАН', '201.24', '24', 'Касса (приносящая доход деятельность)', 0, 0, 0, 2, 0, 0)
ON CONFLICT DO NOTHING;

INSERT INTO reference (code, type, shifr, name, del) VALUES
  (4801, 'KasNazn', '04', 'Поступление наличных из банка', 0),
  (4802, 'KasNazn', '05', 'Сдача наличных в банк', 0)
ON CONFLICT DO NOTHING;

INSERT INTO KASSORDER (Code, FlgDir, Stat, FondStat, NumDoc, DateDoc, DateReg, SumDoc, SprKor, CodeKor, KorrName, KorrRep, Osnov,
                       Comm, CodeType, FlgAcc, BudCode, SrcFin, RegCode, Place, Shuser, KeyPay) OVERRIDING SYSTEM VALUE
SELECT v.Code, v.FlgDir, v.Stat, v.FondStat, v.NumDoc, date_trunc('month', LOCALTIMESTAMP)::timestamp(0) + v.Day * interval '1 day',
       CASE WHEN v.Stat = 1 THEN NULL ELSE date_trunc('month', LOCALTIMESTAMP)::timestamp(0) + v.Day * interval '1 day' END,
       v.SumDoc, v.SprKor, v.CodeKor, v.KorrName, '', v.Osnov, v.Comm, v.CodeType, 0, 1, 1, 20, '02', 'admin', 0
  FROM (VALUES
    (4801, 0, 0, 0, 1, 0, 15000.00, 0, 0, 'Банк "Городской"', 'Поступление наличных из банка', 'Чек № 112', 4801),
    (4802, 1, 0, 0, 1, 1, 1000.00, 3, 4001, 'Смирнов Андрей Петрович', 'Выдача под отчет', 'Командировка', 3551),
    (4803, 0, 0, 0, 2, 2, 2500.00, 2, 0, 'Иванова Мария', 'Оплата услуг охраны', 'Квитанция', 0),
    (4804, 1, 0, 0, 2, 3, 12000.00, 0, 0, 'Банк "Городской"', 'Сдача наличных в банк', 'Объявление на взнос', 4802),
    (4805, 0, 1, 0, NULL, 4, 700.00, 3, 4002, 'Кузнецова Ольга Ивановна', 'Возврат подотчетных сумм', '', 3552),
    (4806, 1, 1, 0, NULL, 5, 350.00, 0, 0, 'ООО "Канцтовары"', 'Оплата канцтоваров', 'Счет № 17', 0),
    (4807, 0, 0, 1, 1, 1, 5000.00, 0, 0, 'Фонд развития', 'Поступление фондовых средств', '', 0),
    (4808, 1, 0, 1, 1, 2, 1800.00, 3, 4001, 'Смирнов Андрей Петрович', 'Выдача фондовых средств', '', 3551)
  ) AS v(Code, FlgDir, Stat, FondStat, NumDoc, Day, SumDoc, SprKor, CodeKor, KorrName, Osnov, Comm, CodeType)
 WHERE NOT EXISTS (SELECT 1 FROM KASSORDER WHERE Code BETWEEN 4801 AND 4808);
SELECT setval(pg_get_serial_sequence('kassorder', 'code'), GREATEST((SELECT MAX(Code) FROM KASSORDER), 1));

-- The posted orders' entries; the receipt for guard services lands on the cash account of
-- income-bearing activity, another source of finance than the order's.
INSERT INTO BUHPROV (Plan_Id, Place, Shuser, DateReg, DateDoc, NumDoc, Deb, Cre, SumPrv, Comm, Table_Id, Doc_Id, HTable_Id, HDoc_Id)
SELECT 'ПЛАН', '02', 'admin', k.DateReg, k.DateDoc, k.NumDoc::text, v.Deb, v.Cre, k.SumDoc, k.Osnov, 'korder', k.Code, 'korder', k.Code
  FROM (VALUES (4801, '201.04', '201.11'), (4802, '208', '201.04'), (4803, '201.24', '401.10'), (4804, '201.11', '201.04'),
               (4807, '201.04', '401.10'), (4808, '208', '201.04')) AS v(Code, Deb, Cre)
  JOIN KASSORDER k ON k.Code = v.Code
 WHERE NOT EXISTS (SELECT 1 FROM BUHPROV WHERE Table_Id = 'korder' AND Doc_Id BETWEEN 4801 AND 4808);

-- The KO-3 register's template for the workstation key "Kassa".
INSERT INTO XLReportHdr (Arm, Name, Template)
SELECT 'Kassa', 'КО-3', :'templates/kassa/KO-3.xlsx'
 WHERE NOT EXISTS (SELECT 1 FROM XLReportHdr WHERE Arm = 'Kassa' AND Name = 'КО-3');

-- Operations by CBC that the cash orders' CBC lines choose from: two of the city budget, one of
-- any budget.
INSERT INTO KassCBCOper (shifr, Name, CBC, COSGU, BudCode)
SELECT v.shifr, v.Name, v.CBC, v.COSGU, v.BudCode
  FROM (VALUES ('01', 'Оплата услуг связи', '00201040000000000500', '221', 1),
               ('02', 'Приобретение канцтоваров', '00201040000000000500', '340', 1),
               ('03', 'Командировочные расходы', '00207020000000000500', '212', NULL::int)) AS v(shifr, Name, CBC, COSGU, BudCode)
 WHERE NOT EXISTS (SELECT 1 FROM KassCBCOper o WHERE o.CBC = v.CBC AND o.COSGU = v.COSGU AND COALESCE(o.BudCode, 0) = COALESCE(v.BudCode, 0));

-- Today's receipt of the cashier, so that the daily window and the cashier's report of today
-- have a movement, and the desk's balance at the beginning of the month.
INSERT INTO KASSORDER (Code, FlgDir, Stat, FondStat, NumDoc, DateDoc, DateReg, SumDoc, SprKor, CodeKor, KorrName, KorrRep, Osnov,
                       Comm, CodeType, FlgAcc, BudCode, SrcFin, RegCode, Place, Shuser, KeyPay) OVERRIDING SYSTEM VALUE
VALUES (4809, 0, 0, 0, 3, date_trunc('day', LOCALTIMESTAMP)::timestamp(0), date_trunc('day', LOCALTIMESTAMP)::timestamp(0), 3200.00,
        0, 0, 'Банк "Городской"', '', 'Поступление наличных из банка', 'Чек № 113', 4801, 0, 1, 1, 20, '02', 'admin', 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('kassorder', 'code'), GREATEST((SELECT MAX(Code) FROM KASSORDER), 1));
INSERT INTO BUHPROV (Plan_Id, Place, Shuser, DateReg, DateDoc, NumDoc, Deb, Cre, SumPrv, Comm, Table_Id, Doc_Id, HTable_Id, HDoc_Id)
SELECT 'ПЛАН', '02', 'admin', k.DateReg, k.DateDoc, k.NumDoc::text, '201.04', '201.11', k.SumDoc, k.Osnov, 'korder', k.Code, 'korder', k.Code
  FROM KASSORDER k
 WHERE k.Code = 4809 AND NOT EXISTS (SELECT 1 FROM BUHPROV WHERE Table_Id = 'korder' AND Doc_Id = 4809);
INSERT INTO KassOst (Place, DateReg, SumOst, BudCode, SrcFin, RegCode, CBC, COSGU, FondStat)
VALUES ('02', date_trunc('month', LOCALTIMESTAMP)::timestamp(0), 8000.00, 1, 1, 20, '', '', 0)
ON CONFLICT DO NOTHING;
INSERT INTO KassCBC (KOCode, CBC, COSGU, SumAll, RegCode)
SELECT 4809, '00011301995050000130', '130', 3200.00, 20
 WHERE NOT EXISTS (SELECT 1 FROM KassCBC WHERE KOCode = 4809);
