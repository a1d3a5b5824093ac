-- Demo rows of tender's limits: this year's quarterly limits of both kinds, and two controlled
-- indicators of this year over the demo procurement types; the demo procurements get their
-- nomenclature groups.
INSERT INTO ZakLimit (Id, Kind, Y, Q1, Q2, Q3, Q4, UserID, ChgDate)
SELECT v.Id, v.Kind, y, v.Q1, v.Q2, v.Q3, v.Q4, 1, make_date(y, 1, 12)
  FROM (VALUES (4911, 0, 150000::numeric, 150000::numeric, 120000::numeric, 80000::numeric),
               (4912, 1, 400000, 350000, 300000, 250000)) AS v(Id, Kind, Q1, Q2, Q3, Q4),
       (SELECT extract(year FROM CURRENT_DATE)::int AS y) yr
ON CONFLICT DO NOTHING;

INSERT INTO ZakAnLimCfg (Id, y, Name, MinPrc, MaxPrc, FromSum, UserID, ChgDate)
SELECT v.Id, y, v.Name, v.MinPrc, v.MaxPrc, v.FromSum, 1, make_date(y, 1, 12)
  FROM (VALUES (4911, 'Конкурентные закупки', 30, 0, 1), (4912, 'Закупки у единственного поставщика', 0, 10, 0))
         AS v(Id, Name, MinPrc, MaxPrc, FromSum),
       (SELECT extract(year FROM CURRENT_DATE)::int AS y) yr
ON CONFLICT DO NOTHING;

INSERT INTO ZakAnLimCfgLst (Id, HdrCode, TypCode)
VALUES (4911, 4911, 2), (4912, 4911, 3), (4913, 4912, 4)
ON CONFLICT DO NOTHING;

-- The demo procurements under the groups of order No. 273, for the reports by nomenclature group;
-- a group someone already set stays.
UPDATE ZakHdr SET Ord = v.Ord
  FROM (VALUES (3901, 2), (3902, 1), (3903, 2)) AS v(Id, Ord)
 WHERE ZakHdr.Id = v.Id AND ZakHdr.Ord IS NULL;
