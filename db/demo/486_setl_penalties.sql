-- setl's penalties: two guard bills of contract Д-21 of ООО "Магнит-Прикамье", the first paid
-- off in March, and the penalty bill of the March accrual with its lines.
INSERT INTO bill (keybill, Place, Packet, SprPay, CodePay, SprDst, CodeDst, KeyCnt, NumDem, DateDem, NumReg, DateReg,
                  PMonth, PYear, SumPre, SumPrc, SumStr, SumPay, Fine, DateFine, FlgFine, FlgFull, DateBegin, DateEnd, DateFact) VALUES
  (48601, 'guard', NULL, 1, 11, 1, 11, 4501, 'Д-21', '2026-01-10', 'О-486/1', '2026-02-01', 2, 2026, 0, 12000, 0, 12000, 0.1,
      '2026-02-11', 1, 1, NULL, NULL, NULL),
  (48602, 'guard', NULL, 1, 11, 1, 11, 4501, 'Д-21', '2026-01-10', 'О-486/2', '2026-03-01', 3, 2026, 0, 12000, 0, 0, 0.1,
      '2026-03-11', 1, 0, NULL, NULL, NULL),
  (48603, 'fine', 'П310326', 1, 11, 1, 11, 4501, 'Д-21', '2026-01-10', 'О-486/1', '2026-03-31', 3, 2026, 0, 300, 0, 0, 0,
      NULL, 0, 0, '2026-03-01', '2026-03-31', '2026-03-31 17:00')
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('bill', 'keybill'), GREATEST((SELECT MAX(keybill) FROM bill), 1));

INSERT INTO pay (keypay, NumReg, DateReg, SprPay, CodePay, SumPrc, SumPay, SumStr, Place) VALUES
  (48601, 'ПП-486', '2026-03-05', 1, 11, 12000, 12000, 0, 'guard')
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('pay', 'keypay'), GREATEST((SELECT MAX(keypay) FROM pay), 1));

INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES (48601, 48601, 48601, '2026-03-05', 12000)
ON CONFLICT DO NOTHING;

INSERT INTO listfine (keylsf, keyfine, keybill, pmonth, pyear, datereg, datebegin, dateend, fine, datefine, numday, sumbase, sumcalc) VALUES
  (48601, 48603, 48601, 3, 2026, '2026-03-31', '2026-03-01', '2026-03-31', 0.1, '2026-03-01', 4, 12000, 48),
  (48602, 48603, 48602, 3, 2026, '2026-03-31', '2026-03-01', '2026-03-31', 0.1, '2026-03-11', 21, 12000, 252)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('listfine', 'keylsf'), GREATEST((SELECT MAX(keylsf) FROM listfine), 1));
