-- References, program-wide settings and entries. The references of legal entities and of banks
-- follow their own rights of "Справочники", as their windows do (a right a user holds no value of
-- gives every action, as the windows give); the program-wide settings, the posting rules and
-- the typical operations decide what every workstation does and what every entry is made of:
-- the suite's administrators write them.

INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp)
SELECT 2000000000 + r.N, r.Name, r.Path, r.Kind, r.VarLst, r.DefVal, r.IsGrp
  FROM (VALUES
    (53, 'Юридические лица', 'Справочники', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Удаление', 0),
    (54, 'Банки', 'Справочники', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Удаление', 0)
  ) AS r (N, Name, Path, Kind, VarLst, DefVal, IsGrp)
 WHERE NOT EXISTS (SELECT 1 FROM DefRights d WHERE COALESCE(d.path, '') = r.Path AND d.name = r.Name)
   AND NOT EXISTS (SELECT 1 FROM DefRights d WHERE d.rkey = 2000000000 + r.N);

-- The rules of the documents, those of the references beside them, and those of the entries:
-- written under any right that lets a document be added or changed, since every document that
-- posts writes its own entries.
DO $$
BEGIN
  IF to_regprocedure('ambactionrightmap()') IS NOT NULL AND to_regprocedure('ambdocumentrightmap()') IS NULL THEN
    ALTER FUNCTION AmbActionRightMap() RENAME TO AmbDocumentRightMap;
  END IF;
END
$$;
