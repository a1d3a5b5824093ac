-- Demo registries of the payment systems: one sent, one received with its payments' packet
-- still open, one of terminated payers, each with lines of the demo individuals.
INSERT INTO AgrBnkHdr (i_key, FlgDir, DateReg, ReeNum, Type, Service, PayPacket, SysKind) VALUES
  (4561, 2, '2026-11-30', '11', 1, 1, '-1', 0),
  (4562, 1, '2026-12-05', '17', 1, 1, '-1', 0),
  (4563, 3, '2026-11-30', '12', 2, 1, '-1', 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('agrbnkhdr', 'i_key'), GREATEST((SELECT MAX(i_key) FROM AgrBnkHdr), 1));

INSERT INTO AgrBnk (i_key, HdrCode, PayCode, PayName, Address, RestSum, Comm, Place) VALUES
  (45601, 4561, 4501, 'Петров Иван Сергеевич', 'Город,Мира,10,5', 1250.00, NULL, 'flat'),
  (45602, 4561, 4502, 'Соколова Мария Андреевна', 'Город,Ленина,7,12', 640.50, NULL, 'flat'),
  (45603, 4561, 4502, 'Соколова Мария Андреевна', 'Город,Ленина,7,12', 300.00, NULL, 'errflat'),
  (45604, 4562, 4501, 'ПЕТРОВ ИВАН СЕРГЕЕВИЧ', 'ГОРОД,МИРА,10,5', 1250.00, NULL, 'flat'),
  (45605, 4562, 4503, 'ВОЛКОВ ПЁТР ИЛЬИЧ', 'ГОРОД,САДОВАЯ,3,44', 480.00, NULL, 'flat'),
  (45606, 4562, 0, 'ЗАЙЦЕВА А.П.', 'ГОРОД,ЛЕСНАЯ,18,2', 0, 'Код=45О4,Сумма=1О0', 'flat'),
  (45607, 4563, 4504, 'Зайцева Анна Павловна', 'Город,Лесная,18,2', 215.30, NULL, 'flat')
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('agrbnk', 'i_key'), GREATEST((SELECT MAX(i_key) FROM AgrBnk), 1));
