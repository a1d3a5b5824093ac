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
ALTER FUNCTION AmbActionRightMap() RENAME TO AmbDocumentRightMap;
CREATE FUNCTION AmbActionRightMap()
RETURNS TABLE (Tbl TEXT, RPath TEXT, RName TEXT, RowColumn TEXT, RowValue TEXT, RowNot BOOLEAN,
               AddLevel INTEGER, ChangeLevel INTEGER, DeleteLevel INTEGER,
               AddNames TEXT[], ChangeNames TEXT[], DeleteNames TEXT[], OnlyColumns TEXT[])
LANGUAGE sql IMMUTABLE AS $$
  WITH documents AS (SELECT * FROM AmbDocumentRightMap())
  SELECT * FROM documents
  UNION ALL
  SELECT r.Tbl, 'Справочники', r.RName, NULL, NULL, false, 2, 3, 4,
         '{Добавление}'::TEXT[], '{Изменение}'::TEXT[], '{Удаление}'::TEXT[], NULL::TEXT[]
    FROM (VALUES ('firm', 'Юридические лица'), ('ambbank', 'Банки')) AS r (Tbl, RName)
  UNION ALL
  SELECT DISTINCT 'buhprov', d.RPath, d.RName, NULL, NULL, false, l.Level, l.Level, l.Level,
         d.AddNames || d.ChangeNames, d.AddNames || d.ChangeNames, d.AddNames || d.ChangeNames, NULL::TEXT[]
    FROM documents d CROSS JOIN LATERAL (SELECT LEAST(d.AddLevel, d.ChangeLevel) AS Level) l
   WHERE d.RName IS NOT NULL AND d.OnlyColumns IS NULL AND l.Level IS NOT NULL;
$$;

CREATE OR REPLACE FUNCTION AmbServerAdminTables() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  t RECORD;
BEGIN
  FOR t IN SELECT to_regclass(n) AS Rel FROM unnest(ARRAY['ambinifile', 'buhprvrule', 'buhhoper', 'buhdoper']) n
            WHERE to_regclass(n) IS NOT NULL
  LOOP
    EXECUTE format('REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON %s FROM PUBLIC, amb_user', t.Rel);
    EXECUTE format('GRANT SELECT ON %s TO amb_user', t.Rel);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %s TO amb_admin', t.Rel);
  END LOOP;
END
$$;

CREATE OR REPLACE FUNCTION AmbServerRights() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  PERFORM AmbServerWriteRights();
  PERFORM AmbServerColumnChecks();
  PERFORM AmbServerReadRights();
  PERFORM AmbServerReadPolicies();
  PERFORM AmbServerLineRights();
  PERFORM AmbServerAuthors();
  PERFORM AmbServerAdminTables();
  PERFORM AmbServerGrants();
END
$$;

SELECT AmbServerRights();
