-- The catalogue-wide part of the server's write checks, as one function; every upgrade runs it
-- (through AmbServerRights()) so that new tables are covered too. The row checks of centres and of
-- plp's actions it once made give way to the statement checks.
CREATE OR REPLACE FUNCTION AmbServerWriteRights() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  t   RECORD;
  -- Tables with a check of their own, not the centre one.
  v_own TEXT[] := ARRAY['coulstrights', 'couhdrrights', 'usrlist', 'usrrights', 'defrights', 'ambsqlinifile'];
  -- The logs and the user columns the server fills.
  v_logs TEXT[][] := ARRAY[
    ['ambeventlog', 'Usr', 'code', 'UsrName', 'name'],
    ['ambtableslog', 'UserName', 'name', '', ''],
    ['buhplanhst', 'UserID', 'code', '', ''],
    ['clragrhst', '', '', '', ''],
    ['plmessageslog', 'UsrCode', 'code', '', ''],
    ['amblogsql', 'Login', 'name', 'UsrCode', 'code'],
    ['ambdelrec', '', '', '', ''],
    ['ambprogramlog', 'UsrName', 'name', '', ''],
    -- the links of statement parts to their payments and the log of merged references: a link
    -- is cut only through AmbRemovePayLink (its user column is filled by the authors' check)
    ['ambtableslink', '', '', '', '']];
  i   INTEGER;
  j   INTEGER;
  args TEXT;
BEGIN
  -- Read-only for clerks, written by the suite's administrators and the functions below (the
  -- individuals' history only by its trigger).
  FOR t IN SELECT c.oid::regclass AS tbl FROM pg_class c
            WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p')
              AND c.relname IN ('usrlist', 'usrrights', 'defrights', 'ambversionlog', 'ambprocinfo', 'amblocks', 'flathistory')
  LOOP
    EXECUTE format('REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON %s FROM amb_user', t.tbl);
    EXECUTE format('GRANT SELECT ON %s TO amb_user', t.tbl);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %s TO amb_admin', t.tbl);
  END LOOP;

  FOR i IN 1 .. array_length(v_logs, 1) LOOP
    CONTINUE WHEN to_regclass(v_logs[i][1]) IS NULL;
    EXECUTE format('REVOKE UPDATE, DELETE, TRUNCATE ON %s FROM amb_user', v_logs[i][1]);
    EXECUTE format('GRANT SELECT, INSERT ON %s TO amb_user', v_logs[i][1]);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON %s TO amb_admin', v_logs[i][1]);
    args := '';
    FOR j IN 2 .. 4 BY 2 LOOP
      IF v_logs[i][j] <> '' THEN
        args := concat_ws(', ', NULLIF(args, ''), quote_literal(lower(v_logs[i][j])) || ', ' || quote_literal(v_logs[i][j + 1]));
      END IF;
    END LOOP;
    EXECUTE format('DROP TRIGGER IF EXISTS AmbLogUser ON %s', v_logs[i][1]);
    IF args <> '' THEN
      EXECUTE format('CREATE TRIGGER AmbLogUser BEFORE INSERT ON %s FOR EACH ROW EXECUTE FUNCTION AmbLogUser(%s)',
                     v_logs[i][1], args);
    END IF;
  END LOOP;
  -- A start replaces the program's own row of the same workstation and version.
  IF to_regclass('ambprogramlog') IS NOT NULL THEN
    GRANT DELETE ON AmbProgramLog TO amb_user;
    ALTER TABLE AmbProgramLog ENABLE ROW LEVEL SECURITY;
    DROP POLICY IF EXISTS amb_read ON AmbProgramLog;
    DROP POLICY IF EXISTS amb_add ON AmbProgramLog;
    DROP POLICY IF EXISTS amb_own ON AmbProgramLog;
    CREATE POLICY amb_read ON AmbProgramLog FOR SELECT USING (true);
    CREATE POLICY amb_add ON AmbProgramLog FOR INSERT WITH CHECK (true);
    CREATE POLICY amb_own ON AmbProgramLog FOR DELETE USING (UsrName = session_user::text OR AmbIsAdmin());
  END IF;

  -- The row checks of databases set up before the statement checks, and the separate
  -- statement checks of centres and of actions that came between.
  FOR t IN SELECT tg.tgrelid::regclass AS Tbl, tg.tgname FROM pg_trigger tg
            WHERE tg.tgname IN ('AmbCheckDocument', 'AmbCheckAction', 'AmbCheckDocumentAdd', 'AmbCheckDocumentChange',
                                'AmbCheckDocumentDelete', 'AmbCheckActionAdd', 'AmbCheckActionChange', 'AmbCheckActionDelete')
              AND NOT tg.tgisinternal
  LOOP
    EXECUTE format('DROP TRIGGER %I ON %s', t.tgname, t.Tbl);
  END LOOP;

  -- A table with neither a centre nor a rule keeps no check of them (a column once taken for
  -- a centre that names something else).
  FOR t IN SELECT tg.tgrelid::regclass AS Tbl, tg.tgname FROM pg_trigger tg
            WHERE tg.tgname IN ('AmbCheckAdd', 'AmbCheckChange', 'AmbCheckDelete') AND NOT tg.tgisinternal
              AND AmbCentreColumn(tg.tgrelid::regclass) IS NULL
              AND NOT EXISTS (SELECT 1 FROM AmbActionRightMap() m WHERE to_regclass(m.Tbl) = tg.tgrelid)
  LOOP
    EXECUTE format('DROP TRIGGER %I ON %s', t.tgname, t.Tbl);
  END LOOP;

  -- Rows of a centre are changed only by users with rights in that centre; the windows' own
  -- action rights, beside the centre, decide the writes of the tables of the rules.
  FOR t IN SELECT COALESCE(c.Tbl, r.Tbl) AS Tbl, c.Col, c.KeyCol, r.Tbl IS NOT NULL AS Rules, r.Col AS RuleCol
             FROM (SELECT c.oid::regclass AS Tbl, lower(AmbCentreColumn(c.oid::regclass)) AS Col,
                          COALESCE(AmbKeyColumn(c.oid::regclass), '') AS KeyCol
                     FROM pg_class c
                    WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p')
                      AND NOT c.relname = ANY (v_own) AND AmbCentreColumn(c.oid::regclass) IS NOT NULL) c
             FULL JOIN (SELECT to_regclass(m.Tbl) AS Tbl, COALESCE(max(m.RowColumn), '') AS Col FROM AmbActionRightMap() m
                         WHERE to_regclass(m.Tbl) IS NOT NULL GROUP BY m.Tbl) r ON r.Tbl = c.Tbl
  LOOP
    PERFORM AmbMakeStatementCheck(t.Tbl, 'AmbCheck', 'AmbCheckWrites',
                                  ARRAY[COALESCE(t.Col, ''), COALESCE(t.KeyCol, ''),
                                        CASE WHEN t.Rules THEN 'rules' ELSE '' END, COALESCE(t.RuleCol, '')]);
  END LOOP;

  -- Shared Excel report definitions run under every user's role: written only with the right
  -- to edit report templates.
  FOR t IN SELECT c.oid::regclass AS tbl FROM pg_class c
            WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p')
              AND c.relname IN ('xlreporthdr', 'xlreportqry', 'xlreportflt', 'xlreportpar', 'xlreportpoint')
  LOOP
    PERFORM AmbMakeCheck(t.tbl, 'AmbCheckSwitch', 'AmbCheckSwitch', ARRAY['Справочники', 'Редакция шаблонов отчетов', 'missing']);
  END LOOP;

  -- The procurements' yearly limits: under the procurements' settings right, as their windows.
  IF to_regclass('zaklimit') IS NOT NULL THEN
    PERFORM AmbMakeCheck('zaklimit', 'AmbCheckSwitch', 'AmbCheckSwitch', ARRAY['Закупки', 'Настройка']);
  END IF;

  -- The centre rights: kept by administrators and users holding chiefacc's right to change them.
  PERFORM AmbMakeCheck('couhdrrights', 'AmbCheckSwitch', 'AmbCheckSwitch', ARRAY['АРМ "Итогар"', 'Изменение доступов к ЦОУ']);
  PERFORM AmbMakeCheck('coulstrights', 'AmbCheckSwitch', 'AmbCheckSwitch', ARRAY['АРМ "Итогар"', 'Изменение доступов к ЦОУ']);

  -- The SECURITY DEFINER functions run as the role made for them, with a fixed search path.
  FOR t IN SELECT p.oid::regprocedure AS fn FROM pg_proc p
            WHERE p.pronamespace = 'public'::regnamespace AND p.prosecdef
  LOOP
    EXECUTE format('ALTER FUNCTION %s OWNER TO amb_definer', t.fn);
    EXECUTE format('ALTER FUNCTION %s SET search_path = pg_catalog, public, pg_temp', t.fn);
  END LOOP;

  -- The upgrade may have changed how answers are worked out: none kept so far counts.
  UPDATE AmbRightsGeneration SET N = N + 1 WHERE Id = 1;
  TRUNCATE AmbRightsAnswer;
END
$$;
