-- Lines follow their document. A line table has no centre of its own: its rows are read by
-- those who see the document they belong to, and written under the document's centre and its
-- action rule (a line added, changed or removed changes the document; a document added in the
-- same transaction takes its lines under the right to add, one being deleted under the right
-- to delete). A bank statement's centres are those of its lines.

-- Line table, the column naming the document, a column and value picking the documents of one
-- table where lines of several kinds of document share one table, and the document table.
CREATE OR REPLACE FUNCTION AmbLineMap()
RETURNS TABLE (Tbl TEXT, Col TEXT, KindCol TEXT, KindValue TEXT, Hdr TEXT)
LANGUAGE sql IMMUTABLE AS $$
  VALUES
    ('listblc', 'keybill', NULL, NULL, 'bill'), ('listnom', 'keybill', NULL, NULL, 'bill'),
    ('listtax', 'keybill', NULL, NULL, 'bill'), ('listfee', 'keybill', NULL, NULL, 'bill'),
    ('listfine', 'keybill', NULL, NULL, 'bill'), ('liststr', 'billsrc', NULL, NULL, 'bill'),
    ('zaklst', 'hdrcode', 'hdrkind', '1', 'zakhdr'), ('zaklst', 'hdrcode', 'hdrkind', '2', 'zakdophdr'),
    ('zakclaimlst', 'hdrcode', NULL, NULL, 'zakclaim'),
    ('mfmove', 'doccode', NULL, NULL, 'mfmovedoc'), ('mfshzlst', 'hdrcode', NULL, NULL, 'mfshzhdr'),
    ('storlst', 'doccode', NULL, NULL, 'stordoc'), ('storlsf', 'doccode', NULL, NULL, 'stordoc'),
    ('storlsnjoin', 'doccode', NULL, NULL, 'stordoc'),
    ('smlsn', 'hdrcode', NULL, NULL, 'smhdr'), ('smlst', 'hdrcode', NULL, NULL, 'smhdr'),
    ('smlsw', 'hdrcode', NULL, NULL, 'smhdr'), ('smissues', 'hdrcode', NULL, NULL, 'smhdr'),
    ('smteachlist', 'hdrcode', NULL, NULL, 'smhdr'),
    ('agrobj', 'agrcode', NULL, NULL, 'agrhdr'), ('agrobjlst', 'agrcode', NULL, NULL, 'agrhdr'),
    ('agrobjlstcng', 'agrcode', NULL, NULL, 'agrhdr'), ('agrobjlstsh', 'agrcode', NULL, NULL, 'agrhdr'),
    ('agrobjprp', 'agrcode', NULL, NULL, 'agrhdr'), ('agrobjsch', 'agrcode', NULL, NULL, 'agrhdr'),
    ('agrobjsh', 'agrcode', NULL, NULL, 'agrhdr'), ('agrparvalue', 'agrcode', NULL, NULL, 'agrhdr'),
    ('agrprvlg', 'agrcode', NULL, NULL, 'agrhdr'), ('agrsuit', 'agrcode', NULL, NULL, 'agrhdr'),
    ('agrtrust', 'agrcode', NULL, NULL, 'agrhdr'), ('agrclaim', 'agrcode', NULL, NULL, 'agrhdr'),
    ('agrdoc', 'agrcode', NULL, NULL, 'agrhdr'),
    ('engobjprp', 'objcode', NULL, NULL, 'engobj'), ('engobjapr', 'objcode', NULL, NULL, 'engobj'),
    ('engobjclu', 'objcode', NULL, NULL, 'engobj'), ('engobjfrn', 'objcode', NULL, NULL, 'engobj'),
    ('engobjpnt', 'objcode', NULL, NULL, 'engobj'), ('engobjprs', 'objcode', NULL, NULL, 'engobj'),
    ('bankcheklst', 'hdrcode', NULL, NULL, 'bankchek'), ('bankuvedomllst', 'hdrcode', NULL, NULL, 'bankuvedoml'),
    ('buhrbslst', 'hdrcode', NULL, NULL, 'buhrbshdr'), ('agrbnk', 'hdrcode', NULL, NULL, 'agrbnkhdr')
$$;

-- The check of a statement over lines (arguments: the line's document column, the kind column
-- and value or empty, the document table, its key column and type, its centre column or empty,
-- 'rules' when the document has action rules, and their row column or empty). It reads the
-- documents whatever the session sees of them, so that it runs as the server's own.
CREATE OR REPLACE FUNCTION AmbCheckLines() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  a_col   TEXT := TG_ARGV[0];
  a_hdr   TEXT := TG_ARGV[3];
  a_key   TEXT := TG_ARGV[4];
  a_type  TEXT := TG_ARGV[5];
  a_cou   TEXT := TG_ARGV[6];
  a_rules BOOLEAN := TG_ARGV[7] = 'rules';
  a_rule  TEXT := TG_ARGV[8];
  v_kind  TEXT := CASE WHEN TG_ARGV[1] <> '' THEN format(' WHERE %I::text = %L', TG_ARGV[1], TG_ARGV[2]) ELSE '' END;
  v_new   TEXT[];
  v_keys  TEXT[];
  v_cous  INTEGER[];
  v_values TEXT[];
  v_fresh BOOLEAN;
  v_missing BIGINT;
  v_refusal TEXT;
BEGIN
  IF pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN RETURN NULL; END IF;
  IF TG_OP <> 'DELETE' THEN
    EXECUTE format('SELECT array_agg(DISTINCT %I::text) FROM amb_new%s', a_col, v_kind) INTO v_new;
  END IF;
  IF TG_OP <> 'INSERT' THEN
    EXECUTE format('SELECT array_agg(DISTINCT %I::text) FROM amb_old%s', a_col, v_kind) INTO v_keys;
  END IF;
  v_new := array_remove(COALESCE(v_new, '{}'), NULL);
  v_keys := array_remove(COALESCE(v_keys, '{}'), NULL) || v_new;
  IF cardinality(v_keys) = 0 THEN RETURN NULL; END IF;
  EXECUTE format('SELECT array_agg(DISTINCT %s), array_agg(DISTINCT %s), bool_and(h.xmin::text = $2),'
                 ' (SELECT count(*) FROM unnest($3::%3$s[]) k WHERE NOT EXISTS (SELECT 1 FROM %4$I d WHERE d.%5$I = k))'
                 '  FROM %4$I h WHERE h.%5$I = ANY ($1::%3$s[])',
                 CASE WHEN a_cou <> '' THEN format('h.%I::integer', a_cou) ELSE 'NULL::integer' END,
                 CASE WHEN a_rule <> '' THEN format('h.%I::text', a_rule) ELSE 'NULL::text' END,
                 a_type, a_hdr, a_key)
    INTO v_cous, v_values, v_fresh, v_missing
    USING v_keys, (pg_current_xact_id()::text::bigint % 4294967296)::text, v_new;
  -- A new line of no document is no one's to add.
  IF v_missing > 0 THEN
    RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
      DETAIL = format('permission denied: table %s has no document of the line added to table %s', a_hdr, TG_TABLE_NAME);
  END IF;
  IF v_cous IS NULL AND v_values IS NULL THEN RETURN NULL; END IF;
  v_values := COALESCE(v_values, ARRAY[NULL::TEXT]);
  v_refusal := AmbCheckedWrite(a_hdr, 'c', v_cous, a_rules, v_values);
  IF v_refusal = 'action' AND TG_OP = 'DELETE' THEN
    v_refusal := AmbCheckedWrite(a_hdr, 'd', v_cous, a_rules, v_values);
  END IF;
  IF v_refusal = 'action' AND v_fresh THEN
    v_refusal := AmbCheckedWrite(a_hdr, 'a', v_cous, a_rules, v_values);
  END IF;
  IF v_refusal IS NOT NULL THEN
    RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
      DETAIL = format('permission denied: %s of table %s do not allow this %s of table %s',
                      CASE WHEN v_refusal = 'action' THEN 'the rights' ELSE 'the documents'' centres' END,
                      a_hdr, lower(TG_OP), TG_TABLE_NAME);
  END IF;
  RETURN NULL;
END
$$;

-- A statement is changed and removed only by those who may change every centre of its lines.
CREATE OR REPLACE FUNCTION AmbStatementCentres(p_code INTEGER) RETURNS INTEGER[]
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
  SELECT array_agg(DISTINCT d.RegCode) FILTER (WHERE COALESCE(d.RegCode, 0) <> 0) FROM BANKDORDER d WHERE d.HCode = p_code;
$$;
REVOKE ALL ON FUNCTION AmbStatementCentres(INTEGER) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbStatementCentres(INTEGER) TO amb_user;

CREATE OR REPLACE FUNCTION AmbCheckStatement() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v_cous INTEGER[];
BEGIN
  IF pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN RETURN NULL; END IF;
  SELECT array_agg(DISTINCT c) INTO v_cous FROM amb_old o CROSS JOIN LATERAL unnest(AmbStatementCentres(o.Code)) c;
  IF AmbCheckedWrite('bankhorder', 'c', v_cous, false, ARRAY[NULL::TEXT]) IS NOT NULL THEN
    RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
      DETAIL = 'permission denied: the statement holds lines of centres not yours to change';
  END IF;
  RETURN NULL;
END
$$;

CREATE OR REPLACE FUNCTION AmbServerLineRights() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  t RECORD;
  v_seen TEXT;
BEGIN
  FOR t IN SELECT m.Tbl, to_regclass(m.Tbl) AS Rel,
                  string_agg(format('%s(%s)', CASE WHEN m.KindCol IS NOT NULL THEN format('%I IS DISTINCT FROM %L OR ', m.KindCol, m.KindValue) ELSE '' END,
                                    format('%1$I IS NULL OR EXISTS (SELECT 1 FROM %2$I h WHERE h.%3$I = %4$I.%1$I)',
                                           m.Col, m.Hdr, AmbKeyColumn(to_regclass(m.Hdr)), m.Tbl)), ' AND ') AS Seen
             FROM AmbLineMap() m
            WHERE to_regclass(m.Tbl) IS NOT NULL AND to_regclass(m.Hdr) IS NOT NULL AND AmbKeyColumn(to_regclass(m.Hdr)) IS NOT NULL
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
  FOR t IN SELECT m.Tbl, to_regclass(m.Tbl) AS Rel, m.Col, COALESCE(m.KindCol, '') AS KindCol, COALESCE(m.KindValue, '') AS KindValue,
                  m.Hdr, AmbKeyColumn(to_regclass(m.Hdr)) AS HdrKey,
                  (SELECT format_type(a.atttypid, NULL) FROM pg_attribute a
                    WHERE a.attrelid = to_regclass(m.Hdr) AND lower(a.attname) = AmbKeyColumn(to_regclass(m.Hdr))) AS KeyType,
                  COALESCE(lower(AmbCentreColumn(to_regclass(m.Hdr))), '') AS Cou,
                  EXISTS (SELECT 1 FROM AmbActionRightMap() r WHERE r.Tbl = m.Hdr) AS Rules,
                  COALESCE((SELECT max(r.RowColumn) FROM AmbActionRightMap() r WHERE r.Tbl = m.Hdr), '') AS RuleCol,
                  row_number() OVER (PARTITION BY m.Tbl ORDER BY m.Hdr) AS N
             FROM AmbLineMap() m
            WHERE to_regclass(m.Tbl) IS NOT NULL AND to_regclass(m.Hdr) IS NOT NULL AND AmbKeyColumn(to_regclass(m.Hdr)) IS NOT NULL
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

-- The writes of a line table pass the check of its document.
CREATE OR REPLACE FUNCTION AmbWritesChecked(p_table REGCLASS) RETURNS BOOLEAN
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM pg_trigger t WHERE t.tgrelid = p_table AND NOT t.tgisinternal
                    AND (t.tgname IN ('AmbCheckAdd', 'AmbCheckChange', 'AmbCheckDelete', 'AmbCheckSwitch')
                         OR t.tgname ~ '^AmbCheckLines[0-9]*(Add|Change|Delete)$'))
      OR EXISTS (SELECT 1 FROM pg_policy p JOIN pg_class c ON c.oid = p.polrelid
                  WHERE p.polrelid = p_table AND c.relrowsecurity AND p.polcmd <> 'r'
                    AND (p.polqual IS NULL OR pg_get_expr(p.polqual, p.polrelid) <> 'true'
                         OR p.polwithcheck IS NULL OR pg_get_expr(p.polwithcheck, p.polrelid) <> 'true'));
$$;

CREATE OR REPLACE FUNCTION AmbServerRights() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  PERFORM AmbServerWriteRights();
  PERFORM AmbServerColumnChecks();
  PERFORM AmbServerReadRights();
  PERFORM AmbServerReadPolicies();
  PERFORM AmbServerLineRights();
  PERFORM AmbServerGrants();
END
$$;

SELECT AmbServerRights();
