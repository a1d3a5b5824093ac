-- The estimates module's bills for payment: the right "Счета" of the group "Сметы", held in full by
-- the administrator, so that the estimate's page "Счета" opens for him.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES
  (4505, 'Счета', 'Сметы', 3, 'Просмотр;Изменение;Выставление', 'Просмотр', 0)
ON CONFLICT DO NOTHING;
INSERT INTO UsrRights (usr, defcode, value)
SELECT 1, 4505, 'Просмотр;Изменение;Выставление'
 WHERE NOT EXISTS (SELECT 1 FROM UsrRights r WHERE r.usr = 1 AND r.defcode = 4505);
