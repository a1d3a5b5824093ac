-- Payments, their taxes and their allocations to bills join the documents whose writes the
-- server checks. A payment is written from the payments lists of invoice and setl, from the
-- payments pages of bank statements, cash orders and advance documents, and its allocations
-- from the bill windows too: each under the right its window opens with. A page writes while
-- its document is being added or changed, so its rows go with either action.

-- Bills, and their links to the stock documents they were made from, join the documents whose
-- writes the server checks. Every program that keeps bills in its windows is a way to write
-- them: the rules follow the right each window opens under, and what a window changes without
-- asking one stays open for its columns only.

-- The technical objects join the documents whose writes the server checks against the programs'
-- action rights.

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
