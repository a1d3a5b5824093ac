-- Demo rows of the treasury exchange: a statement day of the personal account with two
-- incoming and one outgoing document, and a day of queries on payments of unclear ownership.
INSERT INTO AmbSedHdr (ID, Kind, ImpCode, DateReg, Account, BegSum, DbSum, KrSum, EndSum, FlgCorr, IsUved, Cnt, Comm,
                       UserName, ChgDate)
VALUES
  (1, 0, 'a0000001-5ed0-4000-8000-000000000001', date_trunc('month', CURRENT_DATE)::date + 4, '03563000123',
      125000.00, 61500.00, 18340.50, 168159.50, 0, 0, 3, 'Выписка УФК', 'admin', date_trunc('month', CURRENT_DATE)::date + 5),
  (2, 1, 'a0000002-5ed0-4000-8000-000000000002', date_trunc('month', CURRENT_DATE)::date + 6, NULL,
      NULL, NULL, NULL, NULL, 0, 0, 2, NULL, 'admin', date_trunc('month', CURRENT_DATE)::date + 6)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('ambsedhdr', 'id'), (SELECT max(ID) FROM AmbSedHdr));

INSERT INTO AmbSedLst (ID, HdrCode, ImpCode, IsDeb, PayCode, RecCode, NUM_SED, NUM_PP, DATE_PP, SUM_PP, VID_PL,
                       DATE_PP_IN, DATE_PP_SPS, INN_PAY, KPP_PAY, CNAME_PAY, BS_PAY, BIC_PAY, NAME_BIC_PAY,
                       INN_RCP, KPP_RCP, CNAME_RCP, BS_RCP, BIC_RCP, NAME_BIC_RCP, PURPOSE, KBK, OKATO, FlgCorr, CLR)
SELECT id, hdr, imp::uuid, isdeb, pay, rcp, numsed, numpp, date_trunc('month', CURRENT_DATE)::date + d, s, 3,
       date_trunc('month', CURRENT_DATE)::date + d, date_trunc('month', CURRENT_DATE)::date + d,
       innpay, kpppay, namepay, accpay, '045773001', 'Отделение Пермь',
       innrcp, kpprcp, namercp, accrcp, '045773001', 'Отделение Пермь', purpose, kbk, '57401000000', 0, 0
FROM (VALUES
  (1, 1, 'b0000001-5ed0-4000-8000-000000000001', 1, 10, 1, '1101', '214', 3, 45000.00,
      '5904100101', '590401001', 'МАОУ "Средняя школа № 5"', '40204810000000000511',
      '5902290123', '590201001', 'Управление образования администрации города', '40204810800000000123',
      'Оплата услуг охраны за прошлый месяц по договору 12/ОХР', '07507020000000000130'),
  (2, 1, 'b0000002-5ed0-4000-8000-000000000002', 1, 12, 1, '1102', '88', 4, 16500.00,
      '5903300303', '590301001', 'МАДОУ "Детский сад № 12"', '40204810000000000612',
      '5902290123', '590201001', 'Управление образования администрации города', '40204810800000000123',
      'Оплата тревожной сигнализации по счету 15', '07507020000000000130'),
  (3, 1, 'b0000003-5ed0-4000-8000-000000000003', 2, 1, 2, '1103', '301', 4, 18340.50,
      '5902290123', '590201001', 'Управление образования администрации города', '40204810800000000123',
      '5904123456', '590401001', 'ООО "Городская энергосбытовая компания"', '40702810449770012345',
      'Оплата электроэнергии по договору 77-Э', '07507020000000000244'),
  (4, 2, 'b0000004-5ed0-4000-8000-000000000004', 1, NULL, 1, '2201', '17', 5, 3200.00,
      '5905500505', '590501001', 'ООО "Аптека Здоровье"', '40702810000000005505',
      '5902290123', '590201001', 'Управление образования администрации города', '40204810800000000123',
      'Оплата по счету 9 без указания договора', '00000000000000000000'),
  (5, 2, 'b0000005-5ed0-4000-8000-000000000005', 1, NULL, 1, '2202', '5', 5, 950.00,
      '5902200202', '590201001', 'ООО "Магнит-Прикамье"', '40702810000000002020',
      '5902290123', '590201001', 'Управление образования администрации города', '40204810800000000123',
      'Предоплата', '00000000000000000000')
) AS v(id, hdr, imp, isdeb, pay, rcp, numsed, numpp, d, s, innpay, kpppay, namepay, accpay,
       innrcp, kpprcp, namercp, accrcp, purpose, kbk)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('ambsedlst', 'id'), (SELECT max(ID) FROM AmbSedLst));

-- The payment orders made from the two incoming documents of the statement day ("Входящие П/П").
INSERT INTO plp (keyplp, NumDoc, DateReg, RegCode, place, shuser, CodePay, CodeRec, Name_Pay, INN_Pay, KPP_Pay, Account_Pay,
                 Bank_Pay, Bic_Pay, Name_Rec, INN_Rec, KPP_Rec, Account_Rec, Bank_Rec, BIC_Rec, SumDoc, Fix, FixText, OperPay,
                 TurnPay, CurStat, FlgExec, DateExec, FlgErr, FlgRemoved, NumSed, ImpCode)
SELECT k, s.NUM_PP::int, s.DATE_PP, 20, '01', 'admin', s.PayCode, s.RecCode, s.CNAME_PAY, s.INN_PAY, s.KPP_PAY, s.BS_PAY,
       s.NAME_BIC_PAY, s.BIC_PAY, s.CNAME_RCP, s.INN_RCP, s.KPP_RCP, s.BS_RCP, s.NAME_BIC_RCP, s.BIC_RCP, s.SUM_PP,
       s.PURPOSE, s.PURPOSE, '01', '5', 1, 1, s.DATE_PP, 0, 0, s.NUM_SED, s.ImpCode
FROM (VALUES (21, 1), (22, 2)) AS v(k, lst)
JOIN AmbSedLst s ON s.ID = v.lst
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('plp', 'keyplp'), (SELECT max(keyplp) FROM plp));
