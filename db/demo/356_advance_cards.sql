-- Demo rows of the accountable-person cards: three employees of the city head centre with their
-- cards in the city budget (one of them also in the regional budget), dated at the start of the
-- year, and their opening balances split by CBC and account.
INSERT INTO Employee (keyemp, tabnum, family, Name, Patronymic, del, flggrp, Reg) VALUES
  (3561, '561', 'Волков', 'Игорь', 'Сергеевич', 0, 0, 20),
  (3562, '562', 'Лебедева', 'Анна', 'Викторовна', 0, 0, 20),
  (3563, '563', 'Орлов', 'Дмитрий', 'Павлович', 0, 0, 20)
ON CONFLICT DO NOTHING;

INSERT INTO RSPCARD (KeyRsp, CodeEmp, BudCode, Reg, SumRest, DateRest, Place, Shuser) OVERRIDING SYSTEM VALUE
SELECT v.KeyRsp, v.CodeEmp, v.BudCode, 20, v.SumRest, make_date(extract(year FROM CURRENT_DATE)::int, 1, 1), '01', 'admin'
  FROM (VALUES (100, 3561, 1, 1500.00::numeric), (101, 3562, 1, 0.00), (102, 3563, 1, -250.00), (103, 3561, 2, 800.00))
       AS v(KeyRsp, CodeEmp, BudCode, SumRest)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('rspcard', 'keyrsp'), GREATEST((SELECT MAX(KeyRsp) FROM RSPCARD), 1));

INSERT INTO AmbRspOstByCbc (Id, DateRest, CodeEmp, BudCode, Reg, CBC, Acc, SumRest, UserID, ChgDate) OVERRIDING SYSTEM VALUE
SELECT v.Id, make_date(extract(year FROM CURRENT_DATE)::int, 1, 1), v.CodeEmp, v.BudCode, 20, v.Cbc, v.Acc, v.SumRest, 1,
       make_date(extract(year FROM CURRENT_DATE)::int, 1, 9) + make_interval(hours => 9 + v.Id - 100)
  FROM (VALUES (100, 3561, 1, '00201040000000000500', '208.11', 1000.00::numeric),
               (101, 3561, 1, '00201040000000000500', '208.12', 500.00),
               (102, 3563, 1, '00207020000000000500', '208.11', -250.00),
               (103, 3561, 2, '00201040000000000500', '208.11', 800.00)) AS v(Id, CodeEmp, BudCode, Cbc, Acc, SumRest)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('ambrspostbycbc', 'id'), GREATEST((SELECT MAX(Id) FROM AmbRspOstByCbc), 1));
