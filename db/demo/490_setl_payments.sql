-- setl's demo payments of every billing place: each keeps an unallocated rest, two are partly
-- allocated to the demo bills already paid in part.
INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, NumReg, DateReg, SprPay, CodePay, SprRec, CodeRec, SumPrc, SumPay, SumStr,
                 Place, Comm) VALUES
  (49001, 49001, 0, 0, 'ПП-4901', '2025-12-05', 1, 4501, 1, 1, 8000, 5000, 0, 'guard', NULL),
  (49002, 49002, 0, 0, 'ПП-4902', '2025-12-08', 1, 4501, 1, 1, 300, 0, 0, 'errguard', 'Оплата ложного вызова'),
  (49003, 49003, 0, 0, 'ПП-4903', '2026-01-12', 1, 4501, 1, 1, 50, 0, 0, 'fine', NULL),
  (49004, 49004, 0, 0, 'К-4904', '2025-12-03', 2, 4501, 1, 1, 800, 600, 0, 'flat', NULL),
  (49005, 49005, 0, 0, 'К-4905', '2025-12-10', 2, 4502, 1, 1, 100, 0, 0, 'errflat', NULL)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('pay', 'keypay'), GREATEST((SELECT MAX(keypay) FROM pay), 1));

INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay) VALUES
  (49001, 4502, 49001, '2025-12-05', 5000),
  (49002, 4506, 49004, '2025-12-03', 600)
ON CONFLICT DO NOTHING;
