-- Demo rows of clr: the guard agreements of a few regions with their signed states (some
-- signed twice on one day, one terminated, one code in two regions), the operator right of the
-- administrator, and a synchronisation link that points at no running server.
INSERT INTO ClrAgrHst (RegionCode, AgrCode, HstCode, AgrDate, AgrNum, AgrAccount, Name, INN, KPP, Account, SgnDate, SqnStat,
                       SqnLstSum, ErrFine, TaxSum, TaxRate, RegDate)
SELECT v.* FROM (VALUES
  (1, 1001, 1, DATE '2024-02-01', '1001/24', '01001', 'ООО "Альфа-Трейд"', '5260000101', '526001001', '40702810400000001001',
   DATE '2024-02-01', 0, 12000::numeric, 0::numeric, 2000::numeric, 20::float8, DATE '2024-02-02'),
  (1, 1001, 2, DATE '2024-02-01', '1001/24', '01001', 'ООО "Альфа-Трейд"', '5260000101', '526001001', '40702810400000001001',
   DATE '2024-03-01', 16, 12000, 500, 2000, 20, DATE '2024-03-02'),
  (1, 1001, 3, DATE '2024-02-01', '1001/24', '01001', 'ООО "Альфа-Трейд"', '5260000101', '526001001', '40702810400000001001',
   DATE '2025-03-01', 16, 14400, 500, 2400, 20, DATE '2025-03-02'),
  (1, 1002, 1, DATE '2023-06-15', '1002/23', '01002', 'ИП Борисов А.В.', '526000000202', NULL, '40802810600000001002',
   DATE '2023-06-15', 16, 4500, 0, 0, 0, DATE '2023-06-16'),
  (1, 1002, 2, DATE '2023-06-15', '1002/23', '01002', 'ИП Борисов А.В.', '526000000202', NULL, '40802810600000001002',
   DATE '2025-11-30', 48, 4500, 0, 0, 0, DATE '2025-12-01'),
  (2, 2001, 1, DATE '2025-01-20', '2001/25', '02001', 'ЗАО "Вектор"', '5260000303', '526002001', '40702810800000002001',
   DATE '2025-01-20', 16, 8800, 300, 1466.67, 20, DATE '2025-01-21'),
  (2, 2001, 2, DATE '2025-01-20', '2001/25', '02001', 'ЗАО "Вектор"', '5260000303', '526002001', '40702810800000002001',
   DATE '2025-10-01', 32, 8800, 300, 1466.67, 20, DATE '2025-10-02'),
  (7, 2001, 1, DATE '2025-04-04', '2001/25', '07001', 'ЗАО "Вектор"', '5260000303', '526002001', '40702810800000002001',
   DATE '2025-04-04', 16, 6100, 0, 1016.67, 20, DATE '2025-04-05'),
  (7, 7002, 1, DATE '2025-09-09', '7002/25', '07002', 'Школа № 12', '5260000404', '526003001', '03234643000000003200',
   DATE '2025-09-09', 0, 3000, 0, 0, 0, DATE '2025-09-10'),
  (20, 2004, 1, DATE '2022-12-01', '2004/22', '20004', 'АО "Гамма"', '5260000505', '526004001', '40702810200000002004',
   DATE '2022-12-01', 16, 25000, 1000, 4166.67, 20, DATE '2022-12-02'),
  (20, 2004, 2, DATE '2022-12-01', '2004/22', '20004', 'АО "Гамма"', '5260000505', '526004001', '40702810200000002004',
   DATE '2025-06-01', 16, 27500, 1000, 4583.33, 20, DATE '2025-06-01')
) AS v
WHERE NOT EXISTS (SELECT 1 FROM ClrAgrHst);

INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES
  (470, 'Расчетный центр', '', 0, NULL, NULL, 1),
  (471, 'Оператор', 'Расчетный центр', 2, 'Нет;Да;Главный оператор', 'Нет', 0)
ON CONFLICT DO NOTHING;

INSERT INTO UsrRights (usr, defcode, value)
SELECT 1, 471, 'Главный оператор'
 WHERE NOT EXISTS (SELECT 1 FROM UsrRights WHERE usr = 1 AND defcode = 471);

-- Nothing listens on these ports of the own machine: a request ends with the connect message.
INSERT INTO AmbIniFile (Section, Name, Value)
SELECT 'Clr', v.Name, v.Value
  FROM (VALUES ('Host', '127.0.0.1'), ('Port', '7101'), ('CallBackPort', '7102'), ('TimeOut', '5000')) AS v(Name, Value)
 WHERE NOT EXISTS (SELECT 1 FROM AmbIniFile WHERE Section = 'Clr' AND Name = v.Name);
