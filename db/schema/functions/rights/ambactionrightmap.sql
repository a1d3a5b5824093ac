CREATE OR REPLACE FUNCTION AmbActionRightMap()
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
