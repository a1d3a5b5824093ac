-- setl's demo bills of every billing place: monthly bills of the demo contracts, a damage bill
-- of a contract and of a flat, and a penalty requirement computed on two guard bills.
INSERT INTO bill (keybill, FlgDir, Place, NumReg, DateReg, NumTrb, DateTrb, NumDem, DateDem, EmpCode, KeyCnt,
                  SprPay, CodePay, SprRec, CodeRec, SprSrc, CodeSrc, SprDst, CodeDst,
                  SumPrc, SumPay, SumStr, SumPre, PMonth, PYear, Packet, FlgVar, Fine, DateFine, DateBegin, DateEnd, Comm) VALUES
  (4501, 0, 'guard',   '9',  '2025-10-31', '9',  '2025-10-31', '9',  '2025-01-10', 4501, 4501, 1, 4501, 1, 1, 1, 1, 1, 4501,
      14400, 14400, 0, 0, 10, 2025, 'П4501', 1, 0.1, '2025-11-10', NULL, NULL, NULL),
  (4502, 0, 'guard',   '10', '2025-11-30', '10', '2025-11-30', '9',  '2025-01-10', 4501, 4501, 1, 4501, 1, 1, 1, 1, 1, 4501,
      14400, 5000, 0, 0, 11, 2025, 'П4502', 1, 0.1, '2025-12-10', NULL, NULL, NULL),
  (4503, 0, 'guard',   '11', '2025-11-30', '11', '2025-11-30', '10', '2025-03-05', 4501, 4502, 1, 4502, 1, 1, 1, 1, 1, 4502,
      9600, 0, 0, 0, 11, 2025, 'П4502', 1, 0.1, '2025-12-10', NULL, NULL, NULL),
  (4504, 0, 'errguard','12', '2025-11-15', '12', '2025-11-15', '9',  '2025-01-10', 4501, 4501, 1, 4501, 1, 1, 1, 1, 1, 4501,
      500, 0, 0, 0, 11, 2025, NULL, 0, NULL, NULL, NULL, NULL, 'Ложный вызов 14.11.2025'),
  (4505, 0, 'fine',    '13', '2025-12-31', '13', '2025-12-31', '9',  '2025-01-10', 4501, 4501, 1, 4501, 1, 1, 1, 1, 1, 4501,
      87.20, 0, 0, 0, 12, 2025, 'П4505', 1, NULL, NULL, '2025-11-11', '2025-12-31', NULL),
  (4506, 0, 'flat',    '14', '2025-11-30', '14', '2025-11-30', '9',  '2025-02-10', 4501, 4511, 2, 4501, 1, 1, 1, 1, 2, 4501,
      600, 600, 0, 0, 11, 2025, 'П4502', 1, 0.1, '2025-12-10', NULL, NULL, NULL),
  (4507, 0, 'errflat', '15', '2025-11-20', '15', '2025-11-20', '10', '2025-04-15', 4501, 4512, 2, 4502, 1, 1, 1, 1, 2, 4502,
      300, 0, 0, 0, 11, 2025, NULL, 0, NULL, NULL, NULL, NULL, 'Ложный вызов 19.11.2025')
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('bill', 'keybill'), (SELECT max(keybill) FROM bill));

INSERT INTO listfine (keylsf, keyfine, keybill, pmonth, pyear, datereg, datebegin, dateend, fine, datefine, numday, sumbase, sumcalc) VALUES
  (4501, 4505, 4502, 12, 2025, '2025-12-31', '2025-12-11', '2025-12-31', 0.1, '2025-12-31', 21, 9400, 19.74),
  (4502, 4505, 4503, 12, 2025, '2025-12-31', '2025-12-11', '2025-12-31', 0.1, '2025-12-31', 21, 9600, 20.16),
  (4503, 4505, 4501, 11, 2025, '2025-12-31', '2025-11-11', '2025-11-20', 0.1, '2025-11-20', 10, 14400, 14.40)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('listfine', 'keylsf'), (SELECT max(keylsf) FROM listfine));
