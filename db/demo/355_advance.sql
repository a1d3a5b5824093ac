-- Demo rows of advance reports and their documents (the employees of the assets demo, the city
-- budget, the city head centre), dated in the current month: a trip with 1000.00 issued and
-- 300.00 returned, a purchase with 500.00 issued and 450.00 spent, and a report without
-- documents yet; one issue outside any report. Purposes of cash orders for them.
INSERT INTO reference (code, type, shifr, name, del) VALUES
  (3551, 'KasNazn', '01', 'Выдача под отчет', 0),
  (3552, 'KasNazn', '02', 'Возврат подотчетных сумм', 0),
  (3553, 'KasNazn', '03', 'Командировочные расходы', 0)
ON CONFLICT DO NOTHING;

INSERT INTO RspMission (Id, DateReg, DateRep, CodeEmp, BudCode, SrcFin, Reg, NumReg, CodeType, Comm, Closed) OVERRIDING SYSTEM VALUE VALUES
  (1, date_trunc('month', LOCALTIMESTAMP)::timestamp(0), date_trunc('month', LOCALTIMESTAMP)::timestamp(0) + interval '9 days',
   4001, 1, 1, 20, '1', 3553, 'Командировка в областной центр', 0),
  (2, date_trunc('month', LOCALTIMESTAMP)::timestamp(0) + interval '2 days', NULL, 4002, 1, 1, 20, '2', 3551,
   'Приобретение канцтоваров', 0),
  (3, date_trunc('month', LOCALTIMESTAMP)::timestamp(0) + interval '4 days', NULL, 4001, 1, 1, 20, '3', 3553, 'Семинар', 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('rspmission', 'id'), GREATEST((SELECT MAX(Id) FROM RspMission), 1));

INSERT INTO RSPDOC (Code, NumDoc, DateReg, SumDoc, FlgDir, CodeType, CodeEmp, Comm, BudCode, SrcFin, Reg, Place, Shuser, Table_Id,
                    CodeDoc, KeyPay, RspMis) OVERRIDING SYSTEM VALUE VALUES
  (1, 1, date_trunc('month', LOCALTIMESTAMP)::timestamp(0), 1000, 0, 3551, 4001, 'Командировка в областной центр', 1, 1, 20, '01',
   'admin', 'rspdoc', 1, 0, 1),
  (2, 2, date_trunc('month', LOCALTIMESTAMP)::timestamp(0) + interval '9 days', 300, 1, 3552, 4001, 'Возврат остатка', 1, 1, 20, '01',
   'admin', 'rspdoc', 2, 0, 1),
  (3, 3, date_trunc('month', LOCALTIMESTAMP)::timestamp(0) + interval '2 days', 500, 0, 3551, 4002, 'Приобретение канцтоваров', 1, 1, 20,
   '01', 'admin', 'rspdoc', 3, 0, 2),
  (4, 4, date_trunc('month', LOCALTIMESTAMP)::timestamp(0) + interval '3 days', 450, 1, 3552, 4002, 'Товарный чек', 1, 1, 20, '01',
   'admin', 'rspdoc', 4, 0, 2),
  (5, 5, date_trunc('month', LOCALTIMESTAMP)::timestamp(0) + interval '5 days', 200, 0, 3551, 4002, 'Хозяйственные нужды', 1, 1, 20,
   '01', 'admin', 'rspdoc', 5, 0, 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('rspdoc', 'code'), GREATEST((SELECT MAX(Code) FROM RSPDOC), 1));
