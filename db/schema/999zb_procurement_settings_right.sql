-- The procurements' yearly limits are written under the procurements' settings right, as their
-- windows; seeded "Нет", as the windows take a missing right.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp)
SELECT 2000000075, 'Настройка', 'Закупки', 1, NULL, 'Нет', 0
 WHERE NOT EXISTS (SELECT 1 FROM DefRights d WHERE COALESCE(d.path, '') = 'Закупки' AND d.name = 'Настройка')
   AND NOT EXISTS (SELECT 1 FROM DefRights d WHERE d.rkey = 2000000075);
