-- Notices of the demo budget that reassign three executed payment orders of the demo month; the second splits its
-- order over two codes.
INSERT INTO BankUvedoml (Id, NumReg, DateReg, BudCode, RegCode, CBC, SumDoc, Comm, PlpCode, UserID, ChgDate)
SELECT v.id, v.num, p.DateReg + INTERVAL '3 day', 1, 20, v.cbc, p.SumDoc, v.comm, p.keyplp, 1, p.DateReg + INTERVAL '3 day'
FROM (VALUES
  (1, '1', 1, '00207020000000000244', 'Уточнение кода расходов'),
  (2, '2', 2, '00207020000000000244', 'Разнесение по двум кодам'),
  (3, '3', 12, '00207020000000000851', NULL)
) AS v(id, num, plp, cbc, comm)
JOIN plp p ON p.keyplp = v.plp
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('bankuvedoml', 'id'), (SELECT max(Id) FROM BankUvedoml));

INSERT INTO BankUvedomlLst (Id, HdrCode, CBC, SumDoc) VALUES
  (1, 2, '00207020000000000244', 30000.00),
  (2, 2, '00207020000000000247', 18250.50)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('bankuvedomllst', 'id'), (SELECT max(Id) FROM BankUvedomlLst));
