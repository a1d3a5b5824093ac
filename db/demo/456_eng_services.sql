-- Demo rows of the technical services of eng: act types, a second site's engineer, alarm
-- triggers of the bank with their zones and measures, control points and properties of the
-- bank, an inspection act with suggestions, measurements and service works (keys from 5000 up).
INSERT INTO reference (code, type, shifr, name, del)
SELECT v.code, v.type, v.shifr, v.name, 0
  FROM (VALUES (5061, 'АКТЫОБСЛ', 'ПЛАН', 'Плановое обследование'),
               (5062, 'АКТЫОБСЛ', 'ВНЕП', 'Внеплановое обследование')) AS v(code, type, shifr, name)
 WHERE NOT EXISTS (SELECT 1 FROM reference r WHERE r.code = v.code);

INSERT INTO EngObjPrs (GrpCode, EmpCode, ObjCode, BegDate, BegOrder)
SELECT v.* FROM (VALUES (2, 1003, 5001, DATE '2025-02-01', '12-к'), (1, 1002, 5004, DATE '2025-02-01', '12-к'),
                        (1, 1002, 5011, DATE '2025-03-01', '15-к')) AS v(g, e, o, d, n)
 WHERE NOT EXISTS (SELECT 1 FROM EngObjPrs WHERE ObjCode BETWEEN 5001 AND 5099 AND GrpCode = 2);

INSERT INTO EngSrb (SrbKey, SrbDate, FlgDraft, Kind, ObjCode, AgrCode, Clue, PswCode, CauCode, CauComm, SrcComm, LmpCode, SbdCode,
                    MntCode, DmnCode, MnsCode)
SELECT v.* FROM (VALUES
  (5001, TIMESTAMP '2025-06-03 02:15', 0, 1, 5001, 5001, 101, 5021, 5046, 'Датчик двери', 'Пульт', 5048, 5011, 1002, 1002, 0),
  (5002, TIMESTAMP '2025-07-14 23:40', 1, 1, 5004, 5002, 102, 5021, 5047, 'Не сдали под охрану', '', 5049, 5012, 1002, 1002, 0),
  (5003, TIMESTAMP '2025-08-01 12:05', 0, 2, 5011, 5011, 201, 5022, 5046, '', '', 5048, 5011, 1002, 1002, 0),
  -- One of this month, which the trigger list shows first.
  (5004, date_trunc('month', LOCALTIMESTAMP(0)) + interval '3 hours 20 minutes', 0, 1, 5001, 5001, 101, 5021, 5047, 'Открыта дверь',
   'Пульт', 5048, 5011, 1002, 1002, 0)
) AS v
 WHERE NOT EXISTS (SELECT 1 FROM EngSrb WHERE SrbKey BETWEEN 5001 AND 5099);
INSERT INTO EngSrbLst (SrbCode, Kind, DscCode)
SELECT v.* FROM (VALUES (5001, 1, 5054), (5001, 2, 5052), (5002, 1, 5055), (5003, 2, 5053)) AS v(s, k, d)
 WHERE NOT EXISTS (SELECT 1 FROM EngSrbLst WHERE SrbCode BETWEEN 5001 AND 5099);
SELECT setval(pg_get_serial_sequence('engsrb', 'srbkey'), GREATEST((SELECT max(SrbKey) FROM EngSrb), 1));

INSERT INTO EngObjPnt (ObjCode, PntCode, Qnt, FlgBlc)
SELECT v.* FROM (VALUES (5001, 5044, 2, 1), (5001, 5045, 6, 0)) AS v(o, p, q, b)
 WHERE NOT EXISTS (SELECT 1 FROM EngObjPnt WHERE ObjCode BETWEEN 5001 AND 5099);
INSERT INTO EngObjPrp (ObjCode, PrpCode) VALUES (5001, 4501), (5004, 4502) ON CONFLICT DO NOTHING;

INSERT INTO EngInspect (InsKey, ObjCode, AgrCode, ActCode, DocDate, DocNum, EmpCode, Comm)
SELECT v.* FROM (VALUES (5001, 5001, 5001, 5061, DATE '2025-05-20', '17', 1003, 'Осмотр периметра'),
                        (5002, 5004, 5002, 5062, DATE '2025-09-10', '23', 1003, NULL)) AS v
 WHERE NOT EXISTS (SELECT 1 FROM EngInspect WHERE InsKey BETWEEN 5001 AND 5099);
INSERT INTO EngSug (InsCode, SugNum, CntDate, ExcDate, Suggest, EmpCode, Comm)
SELECT v.* FROM (VALUES (5001, 1, DATE '2025-06-20', DATE '2025-06-15', 'Установить решетки на окна первого этажа', 1003, NULL),
                        (5001, 2, DATE '2025-07-01', NULL, 'Заменить входную дверь на металлическую', 1003, 'Ждем смету'),
                        (5002, 1, DATE '2025-10-10', NULL, 'Добавить шлейф в складское помещение', 1003, NULL)) AS v
 WHERE NOT EXISTS (SELECT 1 FROM EngSug WHERE InsCode BETWEEN 5001 AND 5099);
SELECT setval(pg_get_serial_sequence('enginspect', 'inskey'), GREATEST((SELECT max(InsKey) FROM EngInspect), 1));

INSERT INTO EngObjZamer (ObjCode, SrvDate, RegCode, EmpCode, Value)
SELECT v.* FROM (VALUES (5001, DATE '2025-04-10', 5043, 1002, '4,7 кОм'), (5004, DATE '2025-04-11', 5043, 1002, '3,9 кОм')) AS v
 WHERE NOT EXISTS (SELECT 1 FROM EngObjZamer WHERE ObjCode BETWEEN 5001 AND 5099);
INSERT INTO EngObjSrv (ObjCode, SrvDate, RegCode, EmpCode, Comm)
SELECT v.* FROM (VALUES (5001, DATE '2025-03-05', 5041, 1002, 'Без замечаний'), (5001, DATE '2025-06-05', 5042, 1002, NULL),
                        (5011, DATE '2025-04-02', 5041, 1002, 'Заменен аккумулятор')) AS v
 WHERE NOT EXISTS (SELECT 1 FROM EngObjSrv WHERE ObjCode BETWEEN 5001 AND 5099);
