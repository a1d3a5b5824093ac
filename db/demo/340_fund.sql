-- Demo rows of fund: two expense articles with their analytics codes, income documents and
-- expense documents distributed over departments in two months.
INSERT INTO AmbParagraf (ID, Shifr, Name, Del) VALUES
  (1, '0100', 'Содержание помещений', 0),
  (2, '0200', 'Техника и связь', 0)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('ambparagraf', 'id'), (SELECT max(ID) FROM AmbParagraf));

INSERT INTO AmbParAnalitic (ID, Shifr, Name, Del, ParCode) VALUES
  (1, 'АР', 'Аренда', 0, 1),
  (2, 'КУ', 'Коммунальные услуги', 0, 1),
  (3, 'РМ', 'Ремонт', 0, 1),
  (4, 'ОРГ', 'Оргтехника', 0, 2),
  (5, 'СВ', 'Связь', 0, 2)
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('ambparanalitic', 'id'), (SELECT max(ID) FROM AmbParAnalitic));

-- The documents keep their days in the previous and the current month, so the lists and
-- reports, which open on the current month, show them whatever the day the database is made.
INSERT INTO AmbDisp (ID, Dir, DateReg, ParCode, SumAll, Comm, NPlt, IsNeBud, IsKass, UserName, ChgDate)
SELECT v.ID, v.Dir, m.d + v.Day - 1, v.ParCode, v.SumAll, v.Comm, v.NPlt, v.IsNeBud, v.IsKass, 'Администратор', m.d + v.Day - 1 + v.At
  FROM (VALUES (1, 0, -1, 1, 1, 500000, 'Поступление на содержание', NULL, 0, 0, TIME '09:00'),
               (2, 0, -1, 1, 2, 120000, 'Поступление на технику', NULL, 1, 0, TIME '09:05'),
               (3, 0, 0, 2, 1, 300000, 'Поступление на содержание', NULL, 0, 0, TIME '10:00'),
               (4, 1, -1, 5, 1, 0, 'Аренда и коммунальные за прошлый месяц', '101', 0, 0, TIME '11:00'),
               (5, 1, -1, 20, 2, 0, 'Связь за прошлый месяц', '115', 1, 1, TIME '12:00'),
               (6, 1, 0, 6, 1, 0, 'Аренда и ремонт за текущий месяц', '131', 0, 0, TIME '11:30'))
       AS v(ID, Dir, Month, Day, ParCode, SumAll, Comm, NPlt, IsNeBud, IsKass, At)
 CROSS JOIN LATERAL (SELECT (date_trunc('month', CURRENT_DATE) + v.Month * INTERVAL '1 month')::date AS d) m
ON CONFLICT DO NOTHING;
SELECT setval(pg_get_serial_sequence('ambdisp', 'id'), (SELECT max(ID) FROM AmbDisp));

INSERT INTO AmbDispLst (HdrCode, SubCode, Reg, SumAll) VALUES
  (4, 1, 1, 25000), (4, 2, 1, 8400.50), (4, 1, 2, 18000), (4, 2, 2, 6100.25),
  (4, 1, 7, 21000), (4, 2, 7, 7300), (4, 1, 20, 40000), (4, 2, 20, 12500.75),
  (5, 5, 1, 3200), (5, 5, 3, 2100), (5, 4, 20, 45000), (5, 5, 20, 5400),
  (6, 1, 1, 25000), (6, 3, 1, 14000), (6, 1, 2, 18000), (6, 1, 5, 16000),
  (6, 3, 9, 9800.40), (6, 1, 20, 40000);

UPDATE AmbDisp d SET SumAll = s.Total
  FROM (SELECT HdrCode, sum(SumAll) AS Total FROM AmbDispLst GROUP BY HdrCode) s
 WHERE s.HdrCode = d.ID AND d.Dir = 1;
