-- Demo rows of bank statements: a second settlement account, a few statement days of both
-- accounts with their documents, and cash checks with their lines (one posted by a statement,
-- one withdrawn).
INSERT INTO BANKACC (Id, Account, Comm, Del, CodeFrm, BudCode, RegCode, Ssuda) VALUES
  (2, '40204810800000000456', 'Счет для внебюджетных средств', 0, 1, NULL, 20, 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('bankacc', 'id'), (SELECT max(Id) FROM BANKACC));

INSERT INTO BankChek (ID, RegNum, RegDate, PrvDate, Reg, CodeCor, SubAccount, FIO, Dol, CardNum, AllSum, DatePodp,
                      GlBuhDol, GlBuhFIO, BossDol, BossFIO, FlgRemoved, DateRemoved, UserRemoved, CommRemoved)
SELECT id, id::text, date_trunc('month', CURRENT_DATE)::date + dd, CASE WHEN posted THEN date_trunc('month', CURRENT_DATE)::date + dd + 1 END,
       20, 1, '03563000123', fio, 'завхоз', '4276 **** **** 0012', s, date_trunc('month', CURRENT_DATE)::date + dd,
       'главный бухгалтер', 'Орлова Е.В.', 'начальник управления', 'Сидоров П.П.', rm,
       CASE WHEN rm = 1 THEN date_trunc('month', CURRENT_DATE)::date + dd END, CASE WHEN rm = 1 THEN 'admin' END,
       CASE WHEN rm = 1 THEN 'Ошибка в сумме' END
FROM (VALUES (1, 2, true, 'Иванов Иван Иванович', 15000.00, 0),
             (2, 9, false, 'Иванов Иван Иванович', 4200.00, 0),
             (3, 10, false, 'Петрова Анна Сергеевна', 800.00, 1)) AS v(id, dd, posted, fio, s, rm)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('bankchek', 'id'), (SELECT max(ID) FROM BankChek));

INSERT INTO BankChekLst (Id, HdrCode, VidSredstv, Cbc, Cosgu, Osnov, AllSum) VALUES
  (1, 1, 'Средства бюджета', '07507020000000000244', '226', 'Хозяйственные нужды', 10000.00),
  (2, 1, 'Средства бюджета', '07507020000000000112', '212', 'Командировочные расходы', 5000.00),
  (3, 2, 'Средства бюджета', '07507020000000000244', '226', 'Почтовые расходы', 4200.00),
  (4, 3, 'Средства бюджета', '07507020000000000244', '226', 'Канцелярские товары', 800.00)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('bankcheklst', 'id'), (SELECT max(Id) FROM BankChekLst));

INSERT INTO BANKHORDER (Code, DateReg, SumBeg, SumDeb, SumCre, SumEnd, AccCode, shuser) VALUES
  (1, date_trunc('month', CURRENT_DATE)::date + 1, 500000.00, 250000.00, 0, 750000.00, 1, 'admin'),
  (2, date_trunc('month', CURRENT_DATE)::date + 3, 750000.00, 0, 215450.50, 534549.50, 1, 'admin'),
  (3, date_trunc('month', CURRENT_DATE)::date + 3, 20000.00, 15000.00, 15000.00, 20000.00, 2, 'admin')
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('bankhorder', 'code'), (SELECT max(Code) FROM BANKHORDER));

INSERT INTO BANKDORDER (code, hcode, DateReg, NumDoc, IsDeb, SumDeb, SumCre, KorrType, KorrCode, KorrAcc, Comm, PlpCode,
                        BankChekCode, KeyPay, BudCode, BaseCode, Shuser, RegCode, CLR, FlgErr) VALUES
  (1, 1, date_trunc('month', CURRENT_DATE)::date + 1, '101', 1, 250000.00, 0, 1, 5, '40101810700000010003',
      'Финансирование на ноябрь', 0, 0, 0, NULL, 1, 'admin', 20, 0, 0),
  (2, 2, date_trunc('month', CURRENT_DATE)::date + 3, '1', 2, 0, 152400.00, 1, 2, '40702810449770012345',
      'Оплата электроэнергии по договору Э-17/2026', 1, 0, 0, NULL, 1, 'admin', 20, 0, 0),
  (3, 2, date_trunc('month', CURRENT_DATE)::date + 3, '2', 2, 0, 48250.50, 1, 3, '40702810549090112233',
      'Оплата водоснабжения по договору В-3/2026', 2, 0, 0, NULL, 1, 'admin', 20, 0, 0),
  (4, 2, date_trunc('month', CURRENT_DATE)::date + 3, '3', 2, 0, 14800.00, 1, 4, '40702810400000004242',
      'Оплата услуг связи', 0, 0, 0, NULL, 1, 'admin', 20, 0, 0),
  (5, 3, date_trunc('month', CURRENT_DATE)::date + 3, '7', 1, 15000.00, 0, 1, 1, '40204810800000000456',
      'Поступление внебюджетных средств', 0, 0, 0, NULL, 1, 'admin', 20, 0, 0),
  (6, 3, date_trunc('month', CURRENT_DATE)::date + 3, '1', 2, 0, 15000.00, 1, 1, '40204810800000000456',
      'Получение наличных по чеку № 1', 0, 1, 0, NULL, 1, 'admin', 20, 0, 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('bankdorder', 'code'), (SELECT max(code) FROM BANKDORDER));

-- The entries of the documents of the budget account ("Выписки → Проводки"); utilities have an
-- account of their own in the chart.
INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub, TypeBalance, TypeSaldo, SrcFin, ByCosgu, Del) VALUES
  ('ПЛАН', '302.23', '23', 'Расчеты по коммунальным услугам', 0, 1, 0, 1, 0, 0)
ON CONFLICT DO NOTHING;

INSERT INTO BUHPROV (Plan_Id, Place, Shuser, DateReg, DateDoc, NumDoc, Deb, Cre, DebCBC, DebCOSGU, CreCBC, CreCOSGU, SumPrv, Comm,
                     BudCode, Reg, DebReg, CreReg, Table_Id, Doc_Id, HTable_Id, HDoc_Id)
SELECT 'ПЛАН', '01', 'admin', d.DateReg, d.DateReg, d.NumDoc, v.Deb, v.Cre, '00201040000000000500', v.Cosgu,
       '00201040000000000500', v.Cosgu, d.SumDeb + d.SumCre, d.Comm, 1, 20, 20, 20, 'border', d.code, 'border', d.code
  FROM (VALUES (1, '201.11', '401.10', ''), (2, '302.23', '201.11', '223'), (3, '302.23', '201.11', '223'),
               (4, '302.21', '201.11', '221')) AS v(Doc, Deb, Cre, Cosgu)
  JOIN BANKDORDER d ON d.code = v.Doc
 WHERE NOT EXISTS (SELECT 1 FROM BUHPROV WHERE Table_Id = 'border');
