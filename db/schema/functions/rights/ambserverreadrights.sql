-- The read policies of every table with a centre, of the individuals and their history, and
-- the views over them reading as their caller, so that a view shows no more than its tables.
CREATE OR REPLACE FUNCTION AmbServerReadRights() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  -- Tables with checks of their own: the rights tables are read by everyone.
  v_own TEXT[] := ARRAY['coulstrights', 'couhdrrights', 'usrlist', 'usrrights', 'defrights', 'ambsqlinifile'];
  t     RECORD;
  v_seen TEXT;
BEGIN
  -- A table whose column once taken for a centre names something else keeps no centre policy.
  FOR t IN SELECT p.polrelid::regclass AS Tbl FROM pg_policy p
            WHERE p.polname = 'amb_centre' AND AmbCentreColumn(p.polrelid::regclass) IS NULL
              AND NOT EXISTS (SELECT 1 FROM unnest(ARRAY['flat', 'flathistory']) n WHERE to_regclass(n) = p.polrelid)
  LOOP
    EXECUTE format('DROP POLICY amb_centre ON %s', t.Tbl);
  END LOOP;
  FOR t IN SELECT c.oid::regclass AS Tbl, lower(AmbCentreColumn(c.oid::regclass)) AS Col FROM pg_class c
            WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p')
              AND NOT c.relname = ANY (v_own) AND AmbCentreColumn(c.oid::regclass) IS NOT NULL
            UNION ALL
           SELECT to_regclass(n), NULL FROM unnest(ARRAY['flat', 'flathistory']) n WHERE to_regclass(n) IS NOT NULL
  LOOP
    v_seen := CASE WHEN t.Col IS NULL THEN AmbIndividualSeenSql(t.Tbl::text || '.keycnt')
                   ELSE format('(SELECT AmbMyCentres()) IS NULL OR COALESCE(%1$I, 0) = 0 OR %1$I = ANY ((SELECT AmbMyCentres())::INTEGER[])', t.Col) END;
    EXECUTE format('ALTER TABLE %s ENABLE ROW LEVEL SECURITY', t.Tbl);
    EXECUTE format('DROP POLICY IF EXISTS amb_centre ON %s', t.Tbl);
    EXECUTE format('DROP POLICY IF EXISTS amb_open ON %s', t.Tbl);
    EXECUTE format('CREATE POLICY amb_centre ON %s AS RESTRICTIVE FOR SELECT USING (%s)', t.Tbl, v_seen);
    -- What a session may write is the statement checks' to say.
    EXECUTE format('CREATE POLICY amb_open ON %s FOR ALL USING (true) WITH CHECK (true)', t.Tbl);
    -- Keys drawn by the programs rather than by the table.
    EXECUTE format('DROP TRIGGER IF EXISTS AmbFreeKey ON %s', t.Tbl);
    IF EXISTS (SELECT 1 FROM pg_attribute a
                 LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
                WHERE a.attrelid = t.Tbl AND lower(a.attname) = AmbKeyColumn(t.Tbl) AND a.attidentity = '' AND d.adbin IS NULL
                  AND a.atttypid IN ('integer'::regtype, 'smallint'::regtype, 'bigint'::regtype)) THEN
      EXECUTE format('CREATE TRIGGER AmbFreeKey BEFORE INSERT ON %s FOR EACH ROW EXECUTE FUNCTION AmbFreeKey(%L)',
                     t.Tbl, AmbKeyColumn(t.Tbl));
      EXECUTE format('GRANT SELECT ON %s TO amb_definer', t.Tbl);
    END IF;
  END LOOP;

  FOR t IN SELECT d.Tbl, d.CouCol, d.SprCol, d.CodeCol FROM AmbIndividualDocuments() d WHERE to_regclass(d.Tbl) IS NOT NULL
  LOOP
    EXECUTE format('DROP TRIGGER IF EXISTS AmbIndividualAdd ON %I', t.Tbl);
    EXECUTE format('DROP TRIGGER IF EXISTS AmbIndividualChange ON %I', t.Tbl);
    EXECUTE format('CREATE TRIGGER AmbIndividualAdd AFTER INSERT ON %I REFERENCING NEW TABLE AS amb_new'
                   ' FOR EACH STATEMENT EXECUTE FUNCTION AmbKeepIndividualCentres(%L, %L, %L)',
                   t.Tbl, t.CouCol, t.SprCol, t.CodeCol);
    EXECUTE format('CREATE TRIGGER AmbIndividualChange AFTER UPDATE ON %I REFERENCING NEW TABLE AS amb_new'
                   ' FOR EACH STATEMENT EXECUTE FUNCTION AmbKeepIndividualCentres(%L, %L, %L)',
                   t.Tbl, t.CouCol, t.SprCol, t.CodeCol);
    EXECUTE format('INSERT INTO AmbIndividualCentre (KeyCnt, Cou) SELECT DISTINCT %3$I::integer, %1$I::integer FROM %4$I'
                   ' WHERE %2$I = 2 AND %3$I IS NOT NULL AND COALESCE(%1$I, 0) <> 0 ON CONFLICT DO NOTHING',
                   t.CouCol, t.SprCol, t.CodeCol, t.Tbl);
  END LOOP;

  FOR t IN WITH RECURSIVE guarded (Oid) AS (
             SELECT c.oid FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace AND c.relrowsecurity
             UNION
             SELECT r.ev_class FROM pg_depend d JOIN pg_rewrite r ON r.oid = d.objid
               JOIN guarded g ON g.Oid = d.refobjid
              WHERE d.classid = 'pg_rewrite'::regclass AND d.refclassid = 'pg_class'::regclass AND r.ev_class <> d.refobjid)
           SELECT c.oid::regclass AS View FROM guarded g JOIN pg_class c ON c.oid = g.Oid AND c.relkind = 'v'
  LOOP
    EXECUTE format('ALTER VIEW %s SET (security_invoker = true)', t.View);
  END LOOP;
END
$$;
