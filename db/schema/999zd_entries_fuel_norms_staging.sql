-- The documents of typical operations follow the entries' right, seeded with every action as
-- the programs take it when missing; the fuel norms follow their reference window's right, which
-- the programs read as no access when missing.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp)
SELECT r.Key, r.Name, 'Бухгалтерские проводки', r.Kind, r.VarLst, r.DefVal, 0
  FROM (VALUES
    (2000000195, 'Проводки', 3, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр;Добавление;Изменение;Удаление')
  ) AS r (Key, Name, Kind, VarLst, DefVal)
 WHERE NOT EXISTS (SELECT 1 FROM DefRights d WHERE COALESCE(d.path, '') = 'Бухгалтерские проводки' AND d.name = r.Name)
   AND NOT EXISTS (SELECT 1 FROM DefRights d WHERE d.rkey = r.Key);
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp)
SELECT 2000000196, 'Нормы расхода топлива', 'Справочники', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Нет доступа', 0
 WHERE NOT EXISTS (SELECT 1 FROM DefRights d WHERE COALESCE(d.path, '') = 'Справочники' AND d.name = 'Нормы расхода топлива')
   AND NOT EXISTS (SELECT 1 FROM DefRights d WHERE d.rkey = 2000000196);

-- The rows of the import staging tables belong to the login that staged them.
ALTER TABLE TmpOsBex ADD COLUMN IF NOT EXISTS UsrName VARCHAR(63) NOT NULL DEFAULT session_user;
ALTER TABLE TmpOsDop ADD COLUMN IF NOT EXISTS UsrName VARCHAR(63) NOT NULL DEFAULT session_user;
ALTER TABLE TmpOsOKOF ADD COLUMN IF NOT EXISTS UsrName VARCHAR(63) NOT NULL DEFAULT session_user;
ALTER TABLE TmpStorHead ADD COLUMN IF NOT EXISTS UsrName VARCHAR(63) NOT NULL DEFAULT session_user;
