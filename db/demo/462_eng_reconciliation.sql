-- A key of the demo bank on guard that no guard kind of a contract covers yet: the
-- reconciliation with guard kinds lists it.
INSERT INTO EngObjClu (CluKey, ObjCode, FrnCode, PswCode, Clue, BegDate, Phone, Comm) VALUES
  (5091, 5001, 1, 0, 91, DATE '2025-02-01', '231-45-91', 'Операционный зал')
ON CONFLICT DO NOTHING;
INSERT INTO EngHst (ObjCode, CluCode, HstDate, CauCode, Oper)
SELECT 5001, 5091, DATE '2025-02-01', 5031, 0
 WHERE NOT EXISTS (SELECT 1 FROM EngHst WHERE CluCode = 5091);
SELECT setval(pg_get_serial_sequence('engobjclu', 'clukey'), GREATEST((SELECT max(CluKey) FROM EngObjClu), 1));
