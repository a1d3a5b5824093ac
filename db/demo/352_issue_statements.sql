-- Demo rows of issue statements: the template "Командировочные расходы" with its two columns and
-- one statement of two lines (the employees of the assets demo), waiting for its cash order.
INSERT INTO RspTmpVedHdr (Id, name, del) OVERRIDING SYSTEM VALUE VALUES (1, 'Командировочные расходы', 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('rsptmpvedhdr', 'id'), GREATEST((SELECT MAX(Id) FROM RspTmpVedHdr), 1));

INSERT INTO RspTmpVedCol (Id, HdrCode, NN, Name, CBC, COSGU, InOperCode, OuOperCode) OVERRIDING SYSTEM VALUE VALUES
  (1, 1, 1, 'Суточные', '00001040000000000212', '212', 0, 0),
  (2, 1, 2, 'Проезд', '00001040000000000222', '222', 0, 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('rsptmpvedcol', 'id'), GREATEST((SELECT MAX(Id) FROM RspTmpVedCol), 1));

INSERT INTO RspVedHdr (Id, KOCode, FlgDir, TypCode, Comm) OVERRIDING SYSTEM VALUE VALUES
  (1, NULL, 0, 1, 'Командировка в областной центр')
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('rspvedhdr', 'id'), GREATEST((SELECT MAX(Id) FROM RspVedHdr), 1));

INSERT INTO RspVedLst (Id, HdrCode, CodeEmp, MisCode) OVERRIDING SYSTEM VALUE VALUES (1, 1, 4001, NULL), (2, 1, 4002, NULL)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('rspvedlst', 'id'), GREATEST((SELECT MAX(Id) FROM RspVedLst), 1));

INSERT INTO RspVedCol (Id, LstCode, ColCode, SumPos) OVERRIDING SYSTEM VALUE VALUES
  (1, 1, 1, 2100), (2, 1, 2, 3450.50), (3, 2, 1, 2100)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('rspvedcol', 'id'), GREATEST((SELECT MAX(Id) FROM RspVedCol), 1));
