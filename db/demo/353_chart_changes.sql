-- Demo rows of the chart changes: the demo chart in the chart kinds list, and a planned
-- renumbering of one of its accounts.
INSERT INTO BuhPlanCfg (Plan_Id, Kind) VALUES ('ПЛАН', 0) ON CONFLICT DO NOTHING;
INSERT INTO BuhAccChg (NN, Ok, Src, Dst, DstName)
SELECT 1, 0, '302.21', '302.22', 'Расчеты по транспортным услугам'
WHERE NOT EXISTS (SELECT 1 FROM BuhAccChg);
INSERT INTO BuhAccGrp (Plan_Id, Grp, Acc)
SELECT 'ПЛАН', '101', '101.1'
WHERE NOT EXISTS (SELECT 1 FROM BuhAccGrp);

-- The chief accountant may move to a new chart and change its accounts.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES
  (352, 'Переход на новый план счетов', 'АРМ "Итогар"', 2, 'Нет;Да', 'Нет', 0)
ON CONFLICT DO NOTHING;
INSERT INTO UsrRights (usr, defcode, value)
SELECT 1, 352, 'Да' WHERE NOT EXISTS (SELECT 1 FROM UsrRights WHERE usr = 1 AND defcode = 352);
