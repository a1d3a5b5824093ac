-- Demo rows of the OKDP and OKPD classifiers: a group with a subgroup and a few codes each.
INSERT INTO BuhOKDP (Id, ParentID, Ord, Shifr, Del, Name, FlgGrp) VALUES
  (1, 0, 1, '3000000', 0, 'Машины и оборудование', '*'),
  (2, 1, 1, '3010000', 0, 'Офисное оборудование', '*'),
  (3, 2, 1, '3010010', 0, 'Копировальные аппараты', NULL),
  (4, 2, 1, '3010020', 0, 'Принтеры', NULL),
  (5, 0, 2, '7000000', 0, 'Услуги', NULL)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('buhokdp', 'id'), max(Id)) FROM BuhOKDP;

INSERT INTO BuhOKPD (Id, ParentID, Shifr, Del, Name, FlgGrp) VALUES
  (1, 0, '26', 0, 'Компьютеры, электронные и оптические изделия', '*'),
  (2, 1, '26.20', 0, 'Компьютеры и периферийное оборудование', '*'),
  (3, 2, '26.20.11', 0, 'Компьютеры портативные', NULL),
  (4, 0, '17', 0, 'Бумага и изделия из бумаги', NULL)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('buhokpd', 'id'), max(Id)) FROM BuhOKPD;

INSERT INTO BuhOrd273 (Id, Ord, Name, Del) VALUES
  (1, 1, 'Машины и оборудование', 0),
  (2, 2, 'Услуги', 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('buhord273', 'id'), max(Id)) FROM BuhOrd273;
