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
    DROP TRIGGER IF EXISTS "AmbCheckStatementChange" ON BANKHORDER;
    DROP TRIGGER IF EXISTS "AmbCheckStatementDelete" ON BANKHORDER;
    CREATE TRIGGER "AmbCheckStatementChange" AFTER UPDATE ON BANKHORDER REFERENCING OLD TABLE AS amb_old
      FOR EACH STATEMENT EXECUTE FUNCTION AmbCheckStatement();
    CREATE TRIGGER "AmbCheckStatementDelete" AFTER DELETE ON BANKHORDER REFERENCING OLD TABLE AS amb_old
      FOR EACH STATEMENT EXECUTE FUNCTION AmbCheckStatement();
  END IF;
  -- Days of treasury documents, likewise by the centres of their documents.
  IF to_regclass('ambsedhdr') IS NOT NULL AND to_regclass('ambsedlst') IS NOT NULL THEN
    GRANT SELECT ON AmbSedLst TO amb_definer;
    DROP TRIGGER IF EXISTS "AmbCheckStatementChange" ON AmbSedHdr;
    DROP TRIGGER IF EXISTS "AmbCheckStatementDelete" ON AmbSedHdr;
    CREATE TRIGGER "AmbCheckStatementChange" AFTER UPDATE ON AmbSedHdr REFERENCING OLD TABLE AS amb_old NEW TABLE AS amb_new
      FOR EACH STATEMENT EXECUTE FUNCTION AmbCheckStatement();
    CREATE TRIGGER "AmbCheckStatementDelete" AFTER DELETE ON AmbSedHdr REFERENCING OLD TABLE AS amb_old
      FOR EACH STATEMENT EXECUTE FUNCTION AmbCheckStatement();
  END IF;
END
$$;
