-- setl's demo payments of every billing place, made this month so that the payment lists show
-- them on their first opening: each keeps an unallocated rest, two are partly allocated to the
-- demo bills already paid in part.
INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, NumReg, DateReg, SprPay, CodePay, SprRec, CodeRec, SumPrc, SumPay, SumStr,
                 Place, Reg, Comm)
SELECT v.keypay, v.keypay, 0, 0, v.numreg, date_trunc('month', LOCALTIMESTAMP) + v.day * interval '1 day', v.sprpay, v.codepay, 1, 1,
       v.sumprc, v.sumpay, 0, v.place, 20, v.comm
FROM (VALUES
  (49001, 'ПП-4901', 1, 1, 4501, 8000, 5000, 'guard', NULL),
  (49002, 'ПП-4902', 2, 1, 4501, 300, 0, 'errguard', 'Оплата ложного вызова'),
  (49003, 'ПП-4903', 3, 1, 4501, 50, 0, 'fine', NULL),
  (49004, 'К-4904', 1, 2, 4501, 800, 600, 'flat', NULL),
  (49005, 'К-4905', 4, 2, 4502, 100, 0, 'errflat', NULL)
) AS v(keypay, numreg, day, sprpay, codepay, sumprc, sumpay, place, comm)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('pay', 'keypay'), GREATEST((SELECT MAX(keypay) FROM pay), 1));

INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay)
SELECT v.keylsp, v.keybill, v.keypay, date_trunc('month', LOCALTIMESTAMP) + interval '1 day', v.sumpay
FROM (VALUES (49001, 4502, 49001, 5000), (49002, 4506, 49004, 600)) AS v(keylsp, keybill, keypay, sumpay)
ON CONFLICT DO NOTHING;
