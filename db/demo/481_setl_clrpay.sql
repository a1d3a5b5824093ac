-- The settlement centre's statement lines of the demo setl workstation's district (1): one paid
-- in a way that makes no payment, two waiting for their payer.
INSERT INTO AmbIniFile (Section, Name, Value)
SELECT 'Invoice', 'Branch', '1'
 WHERE NOT EXISTS (SELECT 1 FROM AmbIniFile WHERE Section = 'Invoice' AND Name = 'Branch');

INSERT INTO ClrPay (ID, RegionCode, SumAll, KorName, KorINN, KorKPP, KorAccount, DocNum, DocDate, DocSum, DocComm, HdrDate,
                    HdrAccount, NotPay, OnControl, UserName, ChgDate) VALUES
  ('6f1c2a80-0000-4000-8000-000000000001', 1, 1500, 'ООО Ромашка', '5260000011', '526001001', '40702810900000000011', '118',
   '2026-03-02', 1500, 'Оплата охраны за март', '2026-03-03', '40603810000000000001', 1, 0, 'admin', '2026-03-03'),
  ('6f1c2a80-0000-4000-8000-000000000002', 1, 2400, 'ИП Соколов', '526000000022', NULL, '40802810900000000022', '64',
   '2026-03-04', 2400, 'Оплата охраны квартиры', '2026-03-05', '40603810000000000001', 0, 1, 'admin', '2026-03-05'),
  ('6f1c2a80-0000-4000-8000-000000000003', 1, 800, 'АО Заря', '5260000033', '526001003', '40702810900000000033', '9',
   '2026-03-05', 800, 'Оплата по перечню', '2026-03-05', '40603810000000000001', 0, 0, 'admin', '2026-03-05')
ON CONFLICT DO NOTHING;
