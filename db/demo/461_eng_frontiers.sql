-- Frontiers of the demo bank.
INSERT INTO EngObjFrn (FrnKey, ObjCode, Number, Name, BegDate, EndDate, Comm) VALUES
  (1, 5001, 1, 'Операционный зал', DATE '2025-02-01', NULL, NULL),
  (2, 5001, 2, 'Хранилище', DATE '2025-02-01', NULL, 'Отдельный шлейф')
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('engobjfrn', 'frnkey'), GREATEST((SELECT max(FrnKey) FROM EngObjFrn), 1));
