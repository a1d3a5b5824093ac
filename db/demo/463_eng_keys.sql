-- Keys of the demo objects: the bank's two frontiers, the shopping centre and a suspended
-- object, with their state history (keys from 5101 up).
INSERT INTO EngObjClu (CluKey, ObjCode, FrnCode, PswCode, Clue, BegDate, Phone, Post, Comm, TieCode) VALUES
  (5101, 5001, 1, 5021, 1, DATE '2025-02-01', '231-40-01', 'Шкаф 1, пара 101', 'Операционный зал', 0),
  (5102, 5001, 2, 5021, 4, DATE '2025-02-01', '231-40-04', 'Шкаф 1, пара 104', 'Хранилище', 1),
  (5103, 5002, 0, 5022, 5, DATE '2025-02-01', '231-40-11', 'Шкаф 2, пара 111', NULL, 0),
  (5104, 5004, 0, 5022, 2, DATE '2025-02-01', '231-40-12', NULL, 'Приостановлен с объектом', 0),
  (5105, 5002, 0, 5022, 1, DATE '2024-06-01', '231-40-13', NULL, 'Снят, ключ свободен', 0)
ON CONFLICT DO NOTHING;
INSERT INTO EngHst (ObjCode, CluCode, HstDate, CauCode, Oper)
SELECT v.* FROM (VALUES
  (5001, 5101, DATE '2025-02-01', 5031, 0), (5001, 5102, DATE '2025-02-01', 5031, 0),
  (5002, 5103, DATE '2025-02-01', 5031, 0), (5004, 5104, DATE '2025-02-01', 5031, 0),
  (5004, 5104, DATE '2025-09-01', 5031, 2), (5002, 5105, DATE '2024-06-01', 5031, 0),
  (5002, 5105, DATE '2025-01-15', 5031, 3)
) AS v(ObjCode, CluCode, HstDate, CauCode, Oper)
 WHERE NOT EXISTS (SELECT 1 FROM EngHst WHERE CluCode BETWEEN 5101 AND 5199);
SELECT setval(pg_get_serial_sequence('engobjclu', 'clukey'), GREATEST((SELECT max(CluKey) FROM EngObjClu), 1));
