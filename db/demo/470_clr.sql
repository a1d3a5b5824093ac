-- Demo rows of clr: the guard agreements of a few regions with their signed states (some
-- signed twice on one day, one terminated, one code in two regions), the operator right of the
-- administrator, and a synchronisation link that points at no running server.
INSERT INTO ClrAgrHst (RegionCode, AgrCode, HstCode, AgrDate, AgrNum, AgrAccount, Name, INN, KPP, Account, SgnDate, SqnStat,
                       SqnLstSum, ErrFine, TaxSum, TaxRate, RegDate)
SELECT v.* FROM (VALUES
  (1, 1001, 1, DATE '2024-02-01', '1001/24', '01001', 'ООО "Альфа-Трейд"', '5260000101', '526001001', '40702810400000001001',
   DATE '2024-02-01', 0, 12000::numeric, 0::numeric, 2000::numeric, 20::float8, DATE '2024-02-02'),
  (1, 1001, 2, DATE '2024-02-01', '1001/24', '01001', 'ООО "Альфа-Трейд"', '5260000101', '526001001', '40702810400000001001',
   DATE '2024-03-01', 16, 12000, 500, 2000, 20, DATE '2024-03-02'),
  (1, 1001, 3, DATE '2024-02-01', '1001/24', '01001', 'ООО "Альфа-Трейд"', '5260000101', '526001001', '40702810400000001001',
   DATE '2025-03-01', 16, 14400, 500, 2400, 20, DATE '2025-03-02'),
  (1, 1002, 1, DATE '2023-06-15', '1002/23', '01002', 'ИП Борисов А.В.', '526000000202', NULL, '40802810600000001002',
   DATE '2023-06-15', 16, 4500, 0, 0, 0, DATE '2023-06-16'),
  (1, 1002, 2, DATE '2023-06-15', '1002/23', '01002', 'ИП Борисов А.В.', '526000000202', NULL, '40802810600000001002',
   DATE '2025-11-30', 48, 4500, 0, 0, 0, DATE '2025-12-01'),
  (2, 2001, 1, DATE '2025-01-20', '2001/25', '02001', 'ЗАО "Вектор"', '5260000303', '526002001', '40702810800000002001',
   DATE '2025-01-20', 16, 8800, 300, 1466.67, 20, DATE '2025-01-21'),
  (2, 2001, 2, DATE '2025-01-20', '2001/25', '02001', 'ЗАО "Вектор"', '5260000303', '526002001', '40702810800000002001',
   DATE '2025-10-01', 32, 8800, 300, 1466.67, 20, DATE '2025-10-02'),
  (7, 2001, 1, DATE '2025-04-04', '2001/25', '07001', 'ЗАО "Вектор"', '5260000303', '526002001', '40702810800000002001',
   DATE '2025-04-04', 16, 6100, 0, 1016.67, 20, DATE '2025-04-05'),
  (7, 7002, 1, DATE '2025-09-09', '7002/25', '07002', 'Школа № 12', '5260000404', '526003001', '03234643000000003200',
   DATE '2025-09-09', 0, 3000, 0, 0, 0, DATE '2025-09-10'),
  (20, 2004, 1, DATE '2022-12-01', '2004/22', '20004', 'АО "Гамма"', '5260000505', '526004001', '40702810200000002004',
   DATE '2022-12-01', 16, 25000, 1000, 4166.67, 20, DATE '2022-12-02'),
  (20, 2004, 2, DATE '2022-12-01', '2004/22', '20004', 'АО "Гамма"', '5260000505', '526004001', '40702810200000002004',
   DATE '2025-06-01', 16, 27500, 1000, 4583.33, 20, DATE '2025-06-01')
) AS v
WHERE NOT EXISTS (SELECT 1 FROM ClrAgrHst);

INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES
  (470, 'Расчетный центр', '', 0, NULL, NULL, 1),
  (471, 'Оператор', 'Расчетный центр', 2, 'Нет;Да;Главный оператор', 'Нет', 0)
ON CONFLICT DO NOTHING;

INSERT INTO UsrRights (usr, defcode, value)
SELECT 1, 471, 'Главный оператор'
 WHERE NOT EXISTS (SELECT 1 FROM UsrRights WHERE usr = 1 AND defcode = 471);

-- Nothing listens on these ports of the own machine: a request ends with the connect message.
INSERT INTO AmbIniFile (Section, Name, Value)
SELECT 'Clr', v.Name, v.Value
  FROM (VALUES ('Host', '127.0.0.1'), ('Port', '7101'), ('CallBackPort', '7102'), ('TimeOut', '5000')) AS v(Name, Value)
 WHERE NOT EXISTS (SELECT 1 FROM AmbIniFile WHERE Section = 'Clr' AND Name = v.Name);

-- Statement lines of the settlement centre: one spread over two regions, one partly spread,
-- one untouched, one unclear, so that "Выписки" and "Разноски" show every row style. They come on
-- a statement day of an account of their own, so the other accounts' balance chains stay whole.
INSERT INTO BANKACC (Id, Account, Comm, Del, CodeFrm, BudCode, RegCode, Ssuda) VALUES
  (4700, '40101810000000004700', 'Счет расчетного центра', 0, 1, NULL, 20, 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('bankacc', 'id'), (SELECT max(Id) FROM BANKACC));
INSERT INTO BANKHORDER (Code, DateReg, SumBeg, SumDeb, SumCre, SumEnd, AccCode, shuser) VALUES
  (4700, date_trunc('month', CURRENT_DATE)::date + 1, 0, 25300.00, 0, 25300.00, 4700, 'admin')
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('bankhorder', 'code'), (SELECT max(Code) FROM BANKHORDER));
INSERT INTO BANKDORDER (code, hcode, DateReg, NumDoc, IsDeb, SumDeb, SumCre, KorrType, KorrCode, KorrAcc, Comm, PlpCode,
                        BankChekCode, KeyPay, BudCode, BaseCode, Shuser, RegCode, CLR, FlgErr, OperCode, C_NAME, C_INN, C_KPP,
                        C_Account, SumClr, NotOk, BadSum) VALUES
  (4701, 4700, date_trunc('month', CURRENT_DATE)::date + 1, '501', 1, 12000.00, 0, 1, 5, '40101810700000010003',
      'ОПЛАТА ЦОУ-1 ЗА ОХРАНУ ПО ДОГОВОРУ 1001/24', 0, 0, 0, NULL, 1, 'admin', 20, 1, 0, 1, 'ООО "Альфа-Трейд"', '5260000101',
      '526001001', '40702810400000001001', 12000.00, 0, NULL),
  (4702, 4700, date_trunc('month', CURRENT_DATE)::date + 1, '502', 1, 8800.00, 0, 1, 5, '40101810700000010003',
      'Оплата охраны по договору 2001/25', 0, 0, 0, NULL, 1, 'admin', 20, 1, 0, 1, 'ЗАО "Вектор"', '5260000303', '526002001',
      '40702810800000002001', 5000.00, 0, NULL),
  (4703, 4700, date_trunc('month', CURRENT_DATE)::date + 1, '503', 1, 3000.00, 0, 1, 5, '40101810700000010003',
      'Оплата охраны, филиал №7', 0, 0, 0, NULL, 1, 'admin', 20, 1, 0, 1, 'Школа № 12', '5260000404', '526003001',
      '03234643000000003200', 0, 0, NULL),
  (4704, 4700, date_trunc('month', CURRENT_DATE)::date + 1, '504', 1, 1500.00, 0, 1, 5, '40101810700000010003',
      'Оплата без назначения', 0, 0, 0, NULL, 1, 'admin', 20, 1, 0, 1, 'Гражданин Иванов И.И.', '526012345678', NULL,
      '40817810000000000001', 0, 1, 1500.00)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('bankdorder', 'code'), (SELECT max(code) FROM BANKDORDER));

INSERT INTO ClrPay (ID, BnkCode, RegionCode, SumAll, Comm, Del, KorName, KorINN, KorKPP, KorAccount, DocNum, DocDate, DocSum, DocComm,
                    HdrDate, HdrAccount, UserName, ChgDate)
SELECT v.ID::uuid, d.code, v.Region, v.Sum, '', v.Del, d.C_NAME, d.C_INN, d.C_KPP, d.C_Account, d.NumDoc, d.DateReg, d.SumDeb, d.Comm,
       h.DateReg, a.Account, 'Администратор', localtimestamp(3)
  FROM (VALUES ('47010000-0000-4000-8000-000000000001', 4701, 1, 7000.00, 0),
               ('47010000-0000-4000-8000-000000000002', 4701, 7, 5000.00, 0),
               ('47020000-0000-4000-8000-000000000001', 4702, 2, 5000.00, 0),
               ('47020000-0000-4000-8000-000000000002', 4702, 7, 3800.00, 1)) AS v(ID, Line, Region, Sum, Del)
  JOIN BANKDORDER d ON d.code = v.Line
  LEFT JOIN BANKHORDER h ON h.Code = d.hcode LEFT JOIN BANKACC a ON a.Id = h.AccCode
ON CONFLICT DO NOTHING;
