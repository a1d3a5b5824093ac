-- The rules of the documents, of the references, and of the entries (written under any right
-- that lets a document be added or changed, since every document that posts writes its own
-- entries). A kind of a shared reference table no rule names is written by the administrators
-- alone: its table's rule without a right allows nothing.
CREATE OR REPLACE FUNCTION AmbActionRightMap()
RETURNS TABLE (Tbl TEXT, RPath TEXT, RName TEXT, RowColumn TEXT, RowValue TEXT, RowNot BOOLEAN,
               AddLevel INTEGER, ChangeLevel INTEGER, DeleteLevel INTEGER,
               AddNames TEXT[], ChangeNames TEXT[], DeleteNames TEXT[], OnlyColumns TEXT[])
LANGUAGE sql IMMUTABLE AS $$
  WITH documents AS (SELECT * FROM AmbDocumentRightMap())
  SELECT * FROM documents
  UNION ALL
  SELECT r.Tbl, 'Справочники', r.RName, CASE WHEN r.Kind IS NOT NULL THEN COALESCE(k.Col, 'type') END, r.Kind, false, 2, 3, 4,
         '{Добавление}'::TEXT[], '{Изменение}'::TEXT[], '{Удаление}'::TEXT[], NULL::TEXT[]
    FROM AmbReferenceRightMap() r
    -- the column telling the kinds of a shared table apart, where it is not Type
    LEFT JOIN (VALUES ('mfrefs', 'spr'), ('nomenclature', 'nomtype')) AS k (Tbl, Col) ON k.Tbl = r.Tbl
  UNION ALL
  SELECT DISTINCT r.Tbl, NULL, NULL, NULL, NULL, false, NULL::INTEGER, NULL::INTEGER, NULL::INTEGER,
         NULL::TEXT[], NULL::TEXT[], NULL::TEXT[], NULL::TEXT[]
    FROM AmbReferenceRightMap() r WHERE r.Kind IS NOT NULL
  -- The chart of accounts, its classifier links and its budget accounts, as the chart's window
  -- and its reorganisations write them.
  UNION ALL
  SELECT 'buhplan', 'Бухгалтерские проводки', 'План счетов', NULL, NULL, false, NULL, NULL, NULL,
         '{Добавление}'::TEXT[], '{Изменение,Реорганизация,Смена}'::TEXT[], '{Удаление}'::TEXT[], NULL::TEXT[]
  UNION ALL
  SELECT t.Tbl, 'Бухгалтерские проводки', 'План счетов', NULL, NULL, false, NULL, NULL, NULL,
         '{Добавление,Изменение,Реорганизация}'::TEXT[], '{Добавление,Изменение,Реорганизация}'::TEXT[],
         '{Добавление,Изменение,Удаление,Реорганизация}'::TEXT[], NULL::TEXT[]
    FROM (VALUES ('buhcosgubyplan'), ('buhsetcbcacc')) AS t (Tbl)
  -- A workplace's marks of the card files and document types it works with, set in their
  -- lists by whoever may open them.
  UNION ALL
  SELECT 'storplace', 'Справочники', t.RName, 'type', '1', t.RowNot, 1, 1, 1,
         '{Просмотр}'::TEXT[], '{Просмотр}'::TEXT[], '{Просмотр}'::TEXT[], NULL::TEXT[]
    FROM (VALUES ('Описание картотек', false), ('Описание документов', true)) AS t (RName, RowNot)
  -- The links of posting templates to reference rows, by the table the row is of (none: the
  -- cash purposes' VAT links), under the right of that reference's window: written with the row
  -- by the purposes', budget code operations' and cost codes' windows, added, changed and deleted
  -- by the invoice posting rules' editors. The chart's move copies them and its account
  -- transfer rewrites them; a kind no window names is the administrators'.
  UNION ALL
  SELECT 'buhoperref', 'Справочники', l.RName, 'table_id', l.Kind, false, l.AddLevel, l.ChangeLevel, l.DeleteLevel,
         l.AddNames::TEXT[], l.ChangeNames::TEXT[], l.DeleteNames::TEXT[], NULL::TEXT[]
    FROM (VALUES ('reference', 'Целевое назначение', 2, 2, 2, '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение}'),
                 ('', 'Целевое назначение', 2, 2, 2, '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение}'),
                 ('kasscbcoper', 'Операции по КБК', 2, 2, 2, '{Добавление,Изменение}', '{Добавление,Изменение}', '{Добавление,Изменение}'),
                 ('buhshz', 'Справочник ШПЗ', 3, 3, 3, '{Изменение}', '{Изменение}', '{Изменение}'),
                 ('billlistblc', 'Виды счетов', 2, 3, 4, '{Добавление}', '{Изменение}', '{Удаление}'),
                 ('orbilltype', 'Виды счетов', 2, 3, 4, '{Добавление}', '{Изменение}', '{Удаление}'),
                 ('orpaytype', 'Виды платежей', 2, 3, 4, '{Добавление}', '{Изменение}', '{Удаление}'),
                 ('billtax', 'Налоги', 2, 3, 4, '{Добавление}', '{Изменение}', '{Удаление}'),
                 ('billfee', 'Начисления', 2, 3, 4, '{Добавление}', '{Изменение}', '{Удаление}'))
      AS l (Kind, RName, AddLevel, ChangeLevel, DeleteLevel, AddNames, ChangeNames, DeleteNames)
  UNION ALL
  SELECT 'buhoperref', 'АРМ "Итогар"', 'Переход на новый план счетов', NULL, NULL, false, 1, NULL, NULL,
         NULL::TEXT[], NULL::TEXT[], NULL::TEXT[], NULL::TEXT[]
  UNION ALL
  SELECT 'buhoperref', 'Бухгалтерские проводки', 'План счетов', NULL, NULL, false, NULL, NULL, NULL,
         NULL::TEXT[], '{Изменение}'::TEXT[], NULL::TEXT[], '{account}'::TEXT[]
  UNION ALL
  SELECT DISTINCT 'buhprov', d.RPath, d.RName, NULL, NULL, false, l.Level, l.Level, l.Level,
         d.AddNames || d.ChangeNames, d.AddNames || d.ChangeNames, d.AddNames || d.ChangeNames, NULL::TEXT[]
    FROM documents d CROSS JOIN LATERAL (SELECT LEAST(d.AddLevel, d.ChangeLevel) AS Level) l
   WHERE d.RName IS NOT NULL AND d.OnlyColumns IS NULL AND l.Level IS NOT NULL;
$$;
