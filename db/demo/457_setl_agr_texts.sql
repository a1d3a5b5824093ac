-- Demo rows of the agreement texts of setl: an application of an individual beside the firm's
-- one of 450_setl_contracts.sql, and a text template of each guard agreement type, of a claim
-- type and of a suit type.
INSERT INTO AgrAPP (AppKey, Kind, RegNum, RegDate, Name, Address, Passport, CorSpr, CorCode) VALUES
  (4571, 2, '8', DATE '2025-12-01', 'Сорокина Е.П. (заявка)', 'ул. Лесная, 3-14', 'паспорт 45 01 123456', 0, 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('agrapp', 'appkey'), GREATEST((SELECT max(AppKey) FROM AgrAPP), 1));

INSERT INTO AgrMaket (Mkt_id, KeyMkt, AgrTypeCode, Name) VALUES
  (4571, 4571, 4501, 'Договор охраны объекта'),
  (4572, 4572, 4502, 'Договор охраны квартиры'),
  (4573, 4573, 4521, 'Претензия о погашении задолженности'),
  (4574, 4574, 4531, 'Исковое заявление о взыскании долга')
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('agrmaket', 'mkt_id'), GREATEST((SELECT max(Mkt_id) FROM AgrMaket), 1));
