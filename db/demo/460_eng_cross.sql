-- Cross-connections of the demo call signs.
INSERT INTO EngCross (CrsKey, PswCode, Clue, LPair, LRow, LFrame, SPair, SRow, SFrame, FlgErr, FlgRez, Comm) VALUES
  (1, 5021, 1, 101, 'А', 1, 201, 'А', 1, 0, 0, 'Шкаф 1'),
  (2, 5021, 2, 102, 'А', 1, 202, 'А', 1, 1, 0, 'Пара повреждена'),
  (3, 5021, 3, 103, 'А', 1, 203, 'А', 1, 0, 1, 'Резерв'),
  (4, 5022, 1, 111, 'Б', 2, 211, 'Б', 2, 0, 0, 'Шкаф 2')
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('engcross', 'crskey'), GREATEST((SELECT max(CrsKey) FROM EngCross), 1));
