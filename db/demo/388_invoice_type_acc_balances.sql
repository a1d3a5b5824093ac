-- Demo rows of the invoice program's kind-to-account maps of the demo chart, and the opening
-- balances of two customers by budget code at the city head centre.
INSERT INTO AmbBilTypeAcc (Id, RefCode, Acc, ByPay, Plan_Id) VALUES
  (1, 381, '205.31', 0, 'ПЛАН'),
  (2, 382, '205.31', 0, 'ПЛАН'),
  (3, 383, '302.23', 0, 'ПЛАН'),
  (4, 386, '205.31', 1, 'ПЛАН'),
  (5, 387, '205.31', 1, 'ПЛАН')
ON CONFLICT DO NOTHING;

INSERT INTO AmbCliOstByCbc (Id, DateRest, Reg, FirmCode, CBC, Acc, SumRest, BudCode, UserID, ChgDate)
SELECT v.Id, make_date(extract(year FROM CURRENT_DATE)::int, 1, 1), 20, v.FirmCode, v.Cbc, '205.31', v.SumRest, 1, 1,
       make_date(extract(year FROM CURRENT_DATE)::int, 1, 9) + make_interval(hours => 9 + v.Id)
  FROM (VALUES (1, 10, '00011302994040000130', 12000.00::numeric),
               (2, 11, '00011302994040000130', -3500.00),
               (3, 12, '00011302994040000130', 8000.00)) AS v(Id, FirmCode, Cbc, SumRest)
ON CONFLICT DO NOTHING;
