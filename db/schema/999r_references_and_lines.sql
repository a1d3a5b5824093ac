-- References follow the rights of their windows ("Справочники" / the reference's caption, as the
-- windows read them: a level "Нет доступа;Просмотр;Добавление;Изменение;Удаление"); the kinds of
-- the generic reference no window right is known for, the settings of single programs and the
-- program-wide configuration of the ledger, stock and contracts are the administrators'; the
-- chart of accounts follows the chart's right. More
-- line tables follow their document: the assets' cards, the cash orders' issue lists, the
-- objects' false alarms and inspections, the contracts of services, the procurements' contracts,
-- the stock documents' definitions.

-- The rights of the reference windows, seeded with the value the windows take when they find
-- none (every action), as the other rights of the server's rules.
INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp)
SELECT 2000000100 + r.N, r.Name, 'Справочники', 2, 'Нет доступа;Просмотр;Добавление;Изменение;Удаление', 'Удаление', 0
  FROM (VALUES
    (1, 'Номенклатура'), (2, 'Налоги'), (3, 'Начисления'), (4, 'Физические лица'), (5, 'Список подразделений'),
    (6, 'Страны'), (7, 'Железные дороги'), (8, 'Отделения ж/д'), (9, 'ЖД станции'), (10, 'Рабочие места'),
    (11, 'КОСГУ'), (12, 'Типы закупки'), (13, 'Расчетные коды'), (14, 'Описание картотек'), (15, 'Описание документов'),
    (16, 'Группы норм амортизации'), (17, 'Шифры норм амортизации ОС'), (18, 'Районы'), (19, 'Операции по КБК'),
    (21, 'Улицы'), (22, 'Населенные пункты'), (23, 'Типы документов'), (24, 'Единицы измерения'),
    (25, 'Типовые назначения'), (26, 'Целевое назначение'), (27, 'Виды счетов'), (28, 'Виды платежей'),
    (29, 'Виды охраны'), (30, 'Тип движения ОС'), (31, 'Типы документов (оплата)'), (32, 'Группа переоценки'),
    (33, 'Эксплуатационные группы'), (34, 'Марки автомобилей'), (35, 'Драгоценные металлы'), (36, 'Склады'),
    (37, 'Приложения')
  ) AS r (N, Name)
 WHERE NOT EXISTS (SELECT 1 FROM DefRights d WHERE COALESCE(d.path, '') = 'Справочники' AND d.name = r.Name)
   AND NOT EXISTS (SELECT 1 FROM DefRights d WHERE d.rkey = 2000000100 + r.N);

-- The reference tables and the kinds of the generic reference, each under its window's right.
CREATE OR REPLACE FUNCTION AmbReferenceRightMap()
RETURNS TABLE (Tbl TEXT, Kind TEXT, RName TEXT)
LANGUAGE sql IMMUTABLE AS $$
  VALUES
    ('firm', NULL, 'Юридические лица'), ('ambbank', NULL, 'Банки'),
    ('nomenclature', NULL, 'Номенклатура'), ('tax', NULL, 'Налоги'), ('fee', NULL, 'Начисления'),
    ('flat', NULL, 'Физические лица'), ('subdivision', NULL, 'Список подразделений'), ('refcountry', NULL, 'Страны'),
    ('refrway', NULL, 'Железные дороги'), ('refrwdep', NULL, 'Отделения ж/д'), ('refrws', NULL, 'ЖД станции'),
    ('wrkplace', NULL, 'Рабочие места'), ('buhcosgu', NULL, 'КОСГУ'), ('zaktype', NULL, 'Типы закупки'),
    ('smnu', NULL, 'Расчетные коды'), ('storcarddef', NULL, 'Описание картотек'), ('stordocdef', NULL, 'Описание документов'),
    ('mfamrgroups', NULL, 'Группы норм амортизации'), ('mfamrshifr', NULL, 'Шифры норм амортизации ОС'),
    ('clrregion', NULL, 'Районы'), ('kasscbcoper', NULL, 'Операции по КБК'),
    ('reference', 'улицы', 'Улицы'), ('reference', 'города', 'Населенные пункты'), ('reference', 'районы', 'Районы'),
    ('reference', 'Документ', 'Типы документов'), ('reference', 'ед.изм.', 'Единицы измерения'),
    ('reference', 'назн-ие', 'Типовые назначения'), ('reference', 'KasNazn', 'Целевое назначение'),
    ('reference', 'счета', 'Виды счетов'), ('reference', 'оплаты', 'Виды платежей'), ('reference', 'mnsref', 'Виды охраны'),
    ('reference', 'ДВИЖ ОС', 'Тип движения ОС'), ('reference', 'PDocType', 'Типы документов (оплата)'),
    ('reference', 'Revalue', 'Группа переоценки'), ('reference', 'avgroups', 'Эксплуатационные группы'),
    ('reference', 'avtype', 'Марки автомобилей'), ('reference', 'DragMet', 'Драгоценные металлы'),
    ('reference', 'СКЛАДЫ', 'Склады'), ('reference', 'KASCOMM', 'Приложения')
$$;

-- The rules of the documents, of the references, and of the entries (written under any right
-- that lets a document be added or changed, since every document that posts writes its own
-- entries). A kind of the generic reference no rule names is written by the administrators
-- alone: its one rule, without a right, allows nothing.
CREATE OR REPLACE FUNCTION AmbActionRightMap()
RETURNS TABLE (Tbl TEXT, RPath TEXT, RName TEXT, RowColumn TEXT, RowValue TEXT, RowNot BOOLEAN,
               AddLevel INTEGER, ChangeLevel INTEGER, DeleteLevel INTEGER,
               AddNames TEXT[], ChangeNames TEXT[], DeleteNames TEXT[], OnlyColumns TEXT[])
LANGUAGE sql IMMUTABLE AS $$
  WITH documents AS (SELECT * FROM AmbDocumentRightMap())
  SELECT * FROM documents
  UNION ALL
  SELECT r.Tbl, 'Справочники', r.RName, CASE WHEN r.Kind IS NOT NULL THEN 'type' END, r.Kind, false, 2, 3, 4,
         '{Добавление}'::TEXT[], '{Изменение}'::TEXT[], '{Удаление}'::TEXT[], NULL::TEXT[]
    FROM AmbReferenceRightMap() r
  UNION ALL
  SELECT 'reference', NULL, NULL, NULL, NULL, false, NULL, NULL, NULL, NULL::TEXT[], NULL::TEXT[], NULL::TEXT[], NULL::TEXT[]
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
  UNION ALL
  SELECT DISTINCT 'buhprov', d.RPath, d.RName, NULL, NULL, false, l.Level, l.Level, l.Level,
         d.AddNames || d.ChangeNames, d.AddNames || d.ChangeNames, d.AddNames || d.ChangeNames, NULL::TEXT[]
    FROM documents d CROSS JOIN LATERAL (SELECT LEAST(d.AddLevel, d.ChangeLevel) AS Level) l
   WHERE d.RName IS NOT NULL AND d.OnlyColumns IS NULL AND l.Level IS NOT NULL;
$$;

-- The calculation period the assets' workstation of a centre and place stores as its clerk picks
-- it (section "Рабочее место<centre> <place>[\<chart>]"): written by those who may change that
-- centre's rows.
CREATE OR REPLACE FUNCTION AmbAssetsPeriodRow(p_section TEXT, p_name TEXT) RETURNS BOOLEAN
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT COALESCE(p_name = 'Расчетный период' AND c.Cou > 0 AND AmbCouAllowed(c.Cou), false)
    FROM (SELECT substring(p_section FROM '^Рабочее место([0-9]{1,9})[ \\]')::integer AS Cou) c;
$$;

-- Settings of single programs and configuration every workstation of a program works by: the
-- administrators'. Every user reads them.
CREATE OR REPLACE FUNCTION AmbServerAdminTables() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  t RECORD;
BEGIN
  FOR t IN SELECT to_regclass(n) AS Rel FROM unnest(ARRAY[
             'ambinifile', 'buhprvrule', 'buhhoper', 'buhdoper',
             -- assets, the ledger's plan and its settings, posting checks and journals
             'buhplancfg', 'buhsetanispbud', 'buhprvinvalid', 'buhorved', 'buhzho', 'buhaccchg', 'buhaccgrp',
             'ambbiltypeacc',
             -- contract templates, estimates' signs, procurement limits' settings
             'agrmaket', 'agrparm', 'agrdefpar', 'agrbody', 'parrefs', 'smprz', 'smbillset',
             'zakanlimcfg', 'zakanlimcfglst']) n
            WHERE to_regclass(n) IS NOT NULL
  LOOP
    EXECUTE format('REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON %s FROM PUBLIC, amb_user', t.Rel);
    EXECUTE format('GRANT SELECT ON %s TO amb_user', t.Rel);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %s TO amb_admin', t.Rel);
  END LOOP;

  -- The assets' settings: the administrators', but for each centre's calculation period.
  IF to_regclass('mfinifile') IS NOT NULL THEN
    ALTER TABLE MfIniFile ENABLE ROW LEVEL SECURITY;
    DROP POLICY IF EXISTS amb_read ON MfIniFile;
    DROP POLICY IF EXISTS amb_period ON MfIniFile;
    CREATE POLICY amb_read ON MfIniFile FOR SELECT USING (true);
    CREATE POLICY amb_period ON MfIniFile FOR ALL USING (AmbIsAdmin() OR AmbAssetsPeriodRow(Section, Name))
      WITH CHECK (AmbIsAdmin() OR AmbAssetsPeriodRow(Section, Name));
    REVOKE TRUNCATE ON MfIniFile FROM PUBLIC, amb_user;
    GRANT SELECT, INSERT, UPDATE, DELETE ON MfIniFile TO amb_user;
  END IF;

  -- Which user sees which shared report is decided with the reports' definitions: those links
  -- are written under the right to edit report templates. The other links tie documents to
  -- each other and are written by the documents' saves.
  IF to_regclass('tbltotbl') IS NOT NULL THEN
    ALTER TABLE TblToTbl ENABLE ROW LEVEL SECURITY;
    DROP POLICY IF EXISTS amb_open ON TblToTbl;
    DROP POLICY IF EXISTS amb_report_add ON TblToTbl;
    DROP POLICY IF EXISTS amb_report_change ON TblToTbl;
    DROP POLICY IF EXISTS amb_report_delete ON TblToTbl;
    CREATE POLICY amb_open ON TblToTbl FOR ALL USING (true) WITH CHECK (true);
    CREATE POLICY amb_report_add ON TblToTbl AS RESTRICTIVE FOR INSERT
      WITH CHECK (lower(SrcTbl) IS DISTINCT FROM 'usrlist' OR AmbRightOn('Справочники', 'Редакция шаблонов отчетов', false));
    CREATE POLICY amb_report_change ON TblToTbl AS RESTRICTIVE FOR UPDATE
      USING (lower(SrcTbl) IS DISTINCT FROM 'usrlist' OR AmbRightOn('Справочники', 'Редакция шаблонов отчетов', false))
      WITH CHECK (lower(SrcTbl) IS DISTINCT FROM 'usrlist' OR AmbRightOn('Справочники', 'Редакция шаблонов отчетов', false));
    CREATE POLICY amb_report_delete ON TblToTbl AS RESTRICTIVE FOR DELETE
      USING (lower(SrcTbl) IS DISTINCT FROM 'usrlist' OR AmbRightOn('Справочники', 'Редакция шаблонов отчетов', false));
  END IF;
END
$$;

-- Line table, the column naming the document, a column and value picking the documents of one
-- table where lines of several kinds of document share one table, the document table, and the
-- document's column the line names where it is not the document's key.
DROP FUNCTION IF EXISTS AmbLineMap();
CREATE FUNCTION AmbLineMap()
RETURNS TABLE (Tbl TEXT, Col TEXT, KindCol TEXT, KindValue TEXT, Hdr TEXT, HdrCol TEXT, ViaTbl TEXT, ViaKey TEXT, ViaCol TEXT)
LANGUAGE sql IMMUTABLE AS $$
  VALUES
    ('listblc', 'keybill', NULL, NULL, 'bill', NULL, NULL, NULL, NULL), ('listnom', 'keybill', NULL, NULL, 'bill', NULL, NULL, NULL, NULL),
    ('listtax', 'keybill', NULL, NULL, 'bill', NULL, NULL, NULL, NULL), ('listfee', 'keybill', NULL, NULL, 'bill', NULL, NULL, NULL, NULL),
    ('listfine', 'keybill', NULL, NULL, 'bill', NULL, NULL, NULL, NULL), ('liststr', 'billsrc', NULL, NULL, 'bill', NULL, NULL, NULL, NULL),
    ('zaklst', 'hdrcode', 'hdrkind', '1', 'zakhdr', NULL, NULL, NULL, NULL), ('zaklst', 'hdrcode', 'hdrkind', '2', 'zakdophdr', NULL, NULL, NULL, NULL),
    ('zakclaimlst', 'hdrcode', NULL, NULL, 'zakclaim', NULL, NULL, NULL, NULL), ('zakbycont', 'zakcode', NULL, NULL, 'zakhdr', NULL, NULL, NULL, NULL),
    ('mfmove', 'doccode', NULL, NULL, 'mfmovedoc', NULL, NULL, NULL, NULL), ('mfshzlst', 'hdrcode', NULL, NULL, 'mfshzhdr', NULL, NULL, NULL, NULL),
    ('mfcardlst', 'ofccode', NULL, NULL, 'mfcard', 'ofckey', NULL, NULL, NULL), ('mfdragmet', 'cardkey', NULL, NULL, 'mfcard', 'ofckey', NULL, NULL, NULL),
    ('mfloss', 'ofccode', NULL, NULL, 'mfcard', 'ofckey', NULL, NULL, NULL), ('mfloss_before', 'ofccode', NULL, NULL, 'mfcard', 'ofckey', NULL, NULL, NULL),
    ('storlst', 'doccode', NULL, NULL, 'stordoc', NULL, NULL, NULL, NULL), ('storlsf', 'doccode', NULL, NULL, 'stordoc', NULL, NULL, NULL, NULL),
    ('storlsnjoin', 'doccode', NULL, NULL, 'stordoc', NULL, NULL, NULL, NULL),
    ('smlsn', 'hdrcode', NULL, NULL, 'smhdr', NULL, NULL, NULL, NULL), ('smlst', 'hdrcode', NULL, NULL, 'smhdr', NULL, NULL, NULL, NULL),
    ('smlsw', 'hdrcode', NULL, NULL, 'smhdr', NULL, NULL, NULL, NULL), ('smissues', 'hdrcode', NULL, NULL, 'smhdr', NULL, NULL, NULL, NULL),
    ('smteachlist', 'hdrcode', NULL, NULL, 'smhdr', NULL, NULL, NULL, NULL),
    ('agrobj', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL), ('agrobjlst', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL),
    ('agrobjlstcng', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL), ('agrobjlstsh', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL),
    ('agrobjprp', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL), ('agrobjsch', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL),
    ('agrobjsh', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL), ('agrparvalue', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL),
    ('agrprvlg', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL), ('agrsuit', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL),
    ('agrtrust', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL), ('agrclaim', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL),
    ('agrdoc', 'agrcode', NULL, NULL, 'agrhdr', NULL, NULL, NULL, NULL), ('agrelpaylst', 'hdrcode', NULL, NULL, 'agrelpayhdr', NULL, NULL, NULL, NULL),
    ('engobjprp', 'objcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL), ('engobjapr', 'objcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL),
    ('engobjclu', 'objcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL), ('engobjfrn', 'objcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL),
    ('engobjpnt', 'objcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL), ('engobjprs', 'objcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL),
    ('engobjclumns', 'engobjcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL), ('engsrb', 'objcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL),
    ('enginspect', 'objcode', NULL, NULL, 'engobj', NULL, NULL, NULL, NULL),
    ('bankcheklst', 'hdrcode', NULL, NULL, 'bankchek', NULL, NULL, NULL, NULL), ('bankuvedomllst', 'hdrcode', NULL, NULL, 'bankuvedoml', NULL, NULL, NULL, NULL),
    ('buhrbslst', 'hdrcode', NULL, NULL, 'buhrbshdr', NULL, NULL, NULL, NULL), ('agrbnk', 'hdrcode', NULL, NULL, 'agrbnkhdr', NULL, NULL, NULL, NULL),
    ('ambcontractlst', 'hdrcode', NULL, NULL, 'ambcontract', NULL, NULL, NULL, NULL), ('plposnovanie', 'keyplp', NULL, NULL, 'plp', NULL, NULL, NULL, NULL),
    ('rspvedhdr', 'kocode', NULL, NULL, 'kassorder', NULL, NULL, NULL, NULL),
    ('nomops', 'nomcode', NULL, NULL, 'nomenclature', NULL, NULL, NULL, NULL), ('nomdragmet', 'nomcode', NULL, NULL, 'nomenclature', NULL, NULL, NULL, NULL),
    ('wrklist', 'nomcode', NULL, NULL, 'nomenclature', NULL, NULL, NULL, NULL),
    ('storapdef', 'defcode', NULL, NULL, 'stordocdef', NULL, NULL, NULL, NULL), ('stordefop', 'defcode', NULL, NULL, 'stordocdef', NULL, NULL, NULL, NULL),
    -- lines of lines: the issue lists' employees, the false alarms' lines, the inspections' suggestions
    ('rspvedlst', 'hdrcode', NULL, NULL, 'kassorder', NULL, 'rspvedhdr', 'id', 'kocode'),
    ('engsrblst', 'srbcode', NULL, NULL, 'engobj', NULL, 'engsrb', 'srbkey', 'objcode'),
    ('engsug', 'inscode', NULL, NULL, 'engobj', NULL, 'enginspect', 'inskey', 'objcode')
$$;

-- The document key of a line, as an expression over its row (named Alias; a plain column without
-- one): its column, or for a line of a line the column of the line it names.
CREATE OR REPLACE FUNCTION AmbLineDocument(p_alias TEXT, p_col TEXT, p_via TEXT, p_via_key TEXT, p_via_col TEXT) RETURNS TEXT
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN p_via IS NULL AND p_alias IS NULL THEN quote_ident(p_col)
              WHEN p_via IS NULL THEN format('%I.%I', p_alias, p_col)
              ELSE format('(SELECT v.%I FROM %I v WHERE v.%I = %I.%I)', p_via_col, p_via, p_via_key, p_alias, p_col) END;
$$;

CREATE OR REPLACE FUNCTION AmbServerLineRights() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  t RECORD;
BEGIN
  FOR t IN SELECT m.Tbl, to_regclass(m.Tbl) AS Rel,
                  string_agg(format('%s(%s)', CASE WHEN m.KindCol IS NOT NULL THEN format('%I IS DISTINCT FROM %L OR ', m.KindCol, m.KindValue) ELSE '' END,
                                    format('%1$I IS NULL OR EXISTS (SELECT 1 FROM %2$I h WHERE h.%3$I = %4$s)',
                                           m.Col, m.Hdr, COALESCE(m.HdrCol, AmbKeyColumn(to_regclass(m.Hdr))),
                                           AmbLineDocument(m.Tbl, m.Col, m.ViaTbl, m.ViaKey, m.ViaCol))), ' AND ') AS Seen
             FROM AmbLineMap() m
            WHERE to_regclass(m.Tbl) IS NOT NULL AND to_regclass(m.Hdr) IS NOT NULL
              AND COALESCE(m.HdrCol, AmbKeyColumn(to_regclass(m.Hdr))) IS NOT NULL
            GROUP BY m.Tbl
  LOOP
    -- Read: the lines of the documents the session sees.
    EXECUTE format('ALTER TABLE %s ENABLE ROW LEVEL SECURITY', t.Rel);
    EXECUTE format('DROP POLICY IF EXISTS amb_document ON %s', t.Rel);
    EXECUTE format('DROP POLICY IF EXISTS amb_open ON %s', t.Rel);
    EXECUTE format('CREATE POLICY amb_document ON %s AS RESTRICTIVE FOR SELECT USING ((SELECT AmbMyCentres()) IS NULL OR (%s))',
                   t.Rel, t.Seen);
    EXECUTE format('CREATE POLICY amb_open ON %s FOR ALL USING (true) WITH CHECK (true)', t.Rel);
  END LOOP;
  -- Written: one check for each kind of document a table holds lines of.
  FOR t IN SELECT m.Tbl, to_regclass(m.Tbl) AS Rel, AmbLineDocument(CASE WHEN m.ViaTbl IS NOT NULL THEN 'l' END, m.Col, m.ViaTbl, m.ViaKey, m.ViaCol) AS Col,
                  COALESCE(m.KindCol, '') AS KindCol, COALESCE(m.KindValue, '') AS KindValue,
                  m.Hdr, k.HdrKey,
                  (SELECT format_type(a.atttypid, NULL) FROM pg_attribute a
                    WHERE a.attrelid = to_regclass(m.Hdr) AND lower(a.attname) = k.HdrKey) AS KeyType,
                  COALESCE(lower(AmbCentreColumn(to_regclass(m.Hdr))), '') AS Cou,
                  EXISTS (SELECT 1 FROM AmbActionRightMap() r WHERE r.Tbl = m.Hdr) AS Rules,
                  COALESCE((SELECT max(r.RowColumn) FROM AmbActionRightMap() r WHERE r.Tbl = m.Hdr), '') AS RuleCol,
                  row_number() OVER (PARTITION BY m.Tbl ORDER BY m.Hdr) AS N
             FROM AmbLineMap() m
             CROSS JOIN LATERAL (SELECT lower(COALESCE(m.HdrCol, AmbKeyColumn(to_regclass(m.Hdr)))) AS HdrKey) k
            WHERE to_regclass(m.Tbl) IS NOT NULL AND to_regclass(m.Hdr) IS NOT NULL AND k.HdrKey IS NOT NULL
  LOOP
    PERFORM AmbMakeStatementCheck(t.Rel, 'AmbCheckLines' || CASE WHEN t.N > 1 THEN t.N::text ELSE '' END, 'AmbCheckLines',
                                  ARRAY[t.Col, t.KindCol, t.KindValue, t.Hdr, t.HdrKey, t.KeyType, t.Cou,
                                        CASE WHEN t.Rules THEN 'rules' ELSE '' END, t.RuleCol]);
    EXECUTE format('GRANT SELECT ON %I TO amb_definer', t.Hdr);
  END LOOP;

  -- Bank statements: seen when a line is the session's or none is anyone's; changed by those
  -- who may change every centre of their lines.
  IF to_regclass('bankhorder') IS NOT NULL THEN
    GRANT SELECT ON BANKDORDER TO amb_definer;
    ALTER TABLE BANKHORDER ENABLE ROW LEVEL SECURITY;
    DROP POLICY IF EXISTS amb_document ON BANKHORDER;
    DROP POLICY IF EXISTS amb_open ON BANKHORDER;
    CREATE POLICY amb_document ON BANKHORDER AS RESTRICTIVE FOR SELECT
      USING ((SELECT AmbMyCentres()) IS NULL OR COALESCE(AmbStatementCentres(Code), '{}') = '{}'
             OR AmbStatementCentres(Code) && (SELECT AmbMyCentres()));
    CREATE POLICY amb_open ON BANKHORDER FOR ALL USING (true) WITH CHECK (true);
    DROP TRIGGER IF EXISTS AmbCheckStatementChange ON BANKHORDER;
    DROP TRIGGER IF EXISTS AmbCheckStatementDelete ON BANKHORDER;
    CREATE TRIGGER AmbCheckStatementChange AFTER UPDATE ON BANKHORDER REFERENCING OLD TABLE AS amb_old
      FOR EACH STATEMENT EXECUTE FUNCTION AmbCheckStatement();
    CREATE TRIGGER AmbCheckStatementDelete AFTER DELETE ON BANKHORDER REFERENCING OLD TABLE AS amb_old
      FOR EACH STATEMENT EXECUTE FUNCTION AmbCheckStatement();
  END IF;
END
$$;

SELECT AmbServerRights();
