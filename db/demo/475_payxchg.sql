-- Demo rows of payxchg: the exchange settings, two transfer registries of the savings bank
-- (one distributed by clr) and two saldo registries of the district branches.
INSERT INTO flConfig (CbCode, CbExt, PrcExpToCB, PrcImpFromCB)
SELECT '01234', 'txt', 2, 1.5
 WHERE NOT EXISTS (SELECT 1 FROM flConfig);

INSERT INTO flCbTpHdr (Id, DateReg, DayNn, DateIncome, IsClr) VALUES
  (1, '2026-12-14', 1, '2026-12-15', 1),
  (2, '2026-12-16', 1, '2026-12-17', 0),
  (3, '2026-12-16', 2, '2026-12-17', 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('flcbtphdr', 'id'), GREATEST((SELECT MAX(Id) FROM flCbTpHdr), 1));

INSERT INTO flCbTpLst (Id, HdrCode, CodeCou, DatePay, CodePay, NamePay, AddressPay, Place, SumPay, SumPure, MYPay, CbId, NumPay) VALUES
  (1, 1, 1, '2026-12-13', 1501, 'Иванов Петр Сергеевич', 'ул. Ленина, 5, кв. 12', 'flat', 450.00, 443.25, '2026-11-01', '3301-0000012345', 17),
  (2, 1, 2, '2026-12-13', 2207, 'Петрова Анна Ивановна', 'пр. Мира, 21, кв. 4', 'flat', 380.00, 374.30, '2026-11-01', '3301-0000012346', 18),
  (3, 2, 1, '2026-12-15', 1630, 'Сидоров Олег Викторович', 'ул. Садовая, 9, кв. 31', 'errflat', 1200.00, 1182.00, '2026-12-01', '3301-0000012390', 21),
  (4, 2, 3, '2026-12-15', 3012, 'Кузнецова Мария Павловна', 'ул. Лесная, 2, кв. 7', 'flat', 450.00, 443.25, '2026-12-01', '3301-0000012391', 22),
  (5, 2, 3, '2026-12-15', 3044, 'Морозов Игорь Николаевич', 'ул. Лесная, 14, кв. 2', 'flat', 520.00, 512.20, '2026-11-01', '3301-0000012392', 23),
  (6, 3, 2, '2026-12-16', 2215, 'Волкова Елена Андреевна', 'пр. Мира, 40, кв. 55', 'flat', 300.00, 295.50, '2026-12-01', '3301-0000012400', 24)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('flcbtplst', 'id'), GREATEST((SELECT MAX(Id) FROM flCbTpLst), 1));

INSERT INTO flSaldoSmsHdr (Id, CodeCou, DateReg, DateIncome) VALUES
  (1, 1, '2026-12-01', '2026-12-02'),
  (2, 3, '2026-12-01', '2026-12-03')
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('flsaldosmshdr', 'id'), GREATEST((SELECT MAX(Id) FROM flSaldoSmsHdr), 1));

INSERT INTO flSaldoSmsLst (Id, IDHdr, CodePay, NamePay, AddressPay, City, Street, House, Apartment, TipRests, SumRests, Phonesms) VALUES
  (1, 1, 1501, 'Иванов Петр Сергеевич', 'ул. Ленина, 5, кв. 12', 'Город', 'ул. Ленина', '5', '12', 'flat', 900.00, '+79001112233'),
  (2, 1, 1630, 'Сидоров Олег Викторович', 'ул. Садовая, 9, кв. 31', 'Город', 'ул. Садовая', '9', '31', 'errflat', 1200.00, NULL),
  (3, 1, 1702, 'Орлов Денис Юрьевич', 'ул. Ленина, 11, кв. 3', 'Город', 'ул. Ленина', '11', '3', 'flat', 0, NULL),
  (4, 2, 3012, 'Кузнецова Мария Павловна', 'ул. Лесная, 2, кв. 7', 'Город', 'ул. Лесная', '2', '7', 'flat', 450.00, '+79004445566'),
  (5, 2, 3044, 'Морозов Игорь Николаевич', 'ул. Лесная, 14, кв. 2', 'Город', 'ул. Лесная', '14', '2', 'flat', 1040.00, NULL)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('flsaldosmslst', 'id'), GREATEST((SELECT MAX(Id) FROM flSaldoSmsLst), 1));
