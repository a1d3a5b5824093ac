-- Reads by centre: a clerk sees the rows of the centres his rights give him (CouHdrRights: his
-- own centre, the listed ones, all), rows without a centre, and the individuals whom his
-- centres' bills or payments name, or no centre's do. Administrators, users with every centre,
-- the tables' owner and superusers see everything. Writes stay with the statement checks of the
-- scripts before: the policies below only decide which rows a session sees, and so which rows
-- its UPDATE and DELETE can reach.

-- An answer is kept without waiting: a session whose login keeps the same answer in a
-- transaction not yet ended leaves it to that one, rather than waiting for it to end.
CREATE OR REPLACE FUNCTION AmbKeepAnswer(p_who TEXT, p_gen BIGINT, p_item TEXT, p_answer TEXT) RETURNS VOID
LANGUAGE plpgsql SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  IF p_who IS NULL OR p_gen IS NULL THEN RETURN; END IF;
  IF NOT pg_try_advisory_xact_lock(1634560627, hashtext(p_who)) THEN RETURN; END IF;
  DELETE FROM AmbRightsAnswer WHERE Who = p_who AND Generation < p_gen;
  INSERT INTO AmbRightsAnswer (Who, Generation, Item, Answer) VALUES (p_who, p_gen, p_item, p_answer)
    ON CONFLICT DO NOTHING;
EXCEPTION
  WHEN serialization_failure OR deadlock_detected OR read_only_sql_transaction OR unique_violation THEN NULL;
END
$$;
REVOKE ALL ON FUNCTION AmbKeepAnswer(TEXT, BIGINT, TEXT, TEXT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbKeepAnswer(TEXT, BIGINT, TEXT, TEXT) TO amb_definer;

-- The centres whose rows the session sees, NULL when it sees every centre, from what the write
-- checks keep for the login ('all', or the codes between commas) when they kept it.
CREATE OR REPLACE FUNCTION AmbKeptCentres() RETURNS INTEGER[]
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  v_oid     OID := to_regrole(quote_ident(session_user));
  v_who     TEXT;
  v_gen     BIGINT;
  v_centres TEXT;
BEGIN
  IF pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN RETURN NULL; END IF;
  v_who := v_oid::text || ':' || session_user || ':' ||
           COALESCE((SELECT string_agg(m.roleid::regrole::text, ',' ORDER BY m.roleid)
                       FROM pg_auth_members m WHERE m.member = v_oid), '');
  SELECT g.N, a.Answer INTO v_gen, v_centres
    FROM AmbRightsGeneration g
    LEFT JOIN AmbRightsAnswer a ON a.Who = v_who AND a.Generation = g.N AND a.Item = 'centres'
   WHERE g.Id = 1;
  IF v_centres IS NULL THEN
    v_centres := AmbSessionCentres();
    PERFORM AmbKeepAnswer(v_who, v_gen, 'centres', v_centres);
  END IF;
  IF v_centres = 'all' THEN RETURN NULL; END IF;
  RETURN COALESCE(string_to_array(NULLIF(btrim(v_centres, ','), ''), ',')::INTEGER[], '{}');
END
$$;

-- The one function the read policies ask, once a statement for each table they guard (as an
-- uncorrelated subquery): the session's centres, NULL when it sees every centre. The server's
-- own definer functions see every row, as their checks need. (Plain SQL, so that the policies
-- call the definer function above directly.)
CREATE OR REPLACE FUNCTION AmbMyCentres() RETURNS INTEGER[]
LANGUAGE sql VOLATILE AS $$
  SELECT CASE WHEN current_user = 'amb_definer' THEN NULL ELSE public.AmbKeptCentres() END
$$;

-- The centres an individual belongs to: those of the bills and payments he pays (reference 2 of
-- the payer). Kept by the documents' own triggers, written only by them; an individual stays of a
-- centre once one of its documents named him.
CREATE TABLE IF NOT EXISTS AmbIndividualCentre (
  KeyCnt INTEGER NOT NULL,
  Cou    INTEGER NOT NULL,
  PRIMARY KEY (KeyCnt, Cou));
REVOKE ALL ON AmbIndividualCentre FROM PUBLIC;
REVOKE ALL ON AmbIndividualCentre FROM amb_user;
GRANT SELECT ON AmbIndividualCentre TO amb_user;
GRANT SELECT, INSERT ON AmbIndividualCentre TO amb_definer;

-- The documents that tie an individual to a centre: table, centre column, payer's reference
-- and key columns.
CREATE OR REPLACE FUNCTION AmbIndividualDocuments()
RETURNS TABLE (Tbl TEXT, CouCol TEXT, SprCol TEXT, CodeCol TEXT)
LANGUAGE sql IMMUTABLE AS $$
  VALUES ('bill', 'reg', 'sprpay', 'codepay'), ('pay', 'reg', 'sprpay', 'codepay'),
         ('clrpay', 'regioncode', 'sprpay', 'codepay');
$$;

-- After a write of such a document (arguments: the columns above): the pairs not kept yet.
CREATE OR REPLACE FUNCTION AmbKeepIndividualCentres() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  EXECUTE format('INSERT INTO AmbIndividualCentre (KeyCnt, Cou)'
                 ' SELECT DISTINCT n.%3$I::integer, n.%1$I::integer FROM amb_new n'
                 '  WHERE n.%2$I = 2 AND n.%3$I IS NOT NULL AND COALESCE(n.%1$I, 0) <> 0'
                 '    AND NOT EXISTS (SELECT 1 FROM AmbIndividualCentre c'
                 '                     WHERE c.KeyCnt = n.%3$I::integer AND c.Cou = n.%1$I::integer)'
                 ' ON CONFLICT DO NOTHING', TG_ARGV[0], TG_ARGV[1], TG_ARGV[2]);
  RETURN NULL;
END
$$;

-- Whether the individual is one the session sees: it sees every centre, no centre's document
-- names him, or one of its centres' does (p_key: his key column, qualified by its table).
CREATE OR REPLACE FUNCTION AmbIndividualSeenSql(p_key TEXT) RETURNS TEXT
LANGUAGE sql IMMUTABLE AS $$
  SELECT format('(SELECT AmbMyCentres()) IS NULL'
                ' OR COALESCE((SELECT bool_or(c.Cou = ANY ((SELECT AmbMyCentres())::INTEGER[])) FROM AmbIndividualCentre c'
                '              WHERE c.KeyCnt = %s), true)', p_key);
$$;

-- A new key the programs draw as the highest key they see plus one may be held by a row the
-- session does not see: it then goes past the table's highest key. A key held by a row the
-- session sees stays, and the insert fails as it always did.
CREATE OR REPLACE FUNCTION AmbTopKeyIfTaken(p_table REGCLASS, p_key BIGINT) RETURNS BIGINT
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  v_col TEXT;
  v_top BIGINT;
BEGIN
  -- Only the key columns of the tables the read policies guard.
  IF NOT EXISTS (SELECT 1 FROM pg_policy p WHERE p.polrelid = p_table AND p.polname = 'amb_centre') THEN RETURN NULL; END IF;
  v_col := AmbKeyColumn(p_table);
  IF v_col IS NULL THEN RETURN NULL; END IF;
  EXECUTE format('SELECT max(%1$I) FROM %2$s WHERE EXISTS (SELECT 1 FROM %2$s WHERE %1$I = $1)', v_col, p_table)
    INTO v_top USING p_key;
  RETURN v_top;
END
$$;

CREATE OR REPLACE FUNCTION AmbFreeKey() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v_key  BIGINT := (to_jsonb(NEW) ->> TG_ARGV[0])::bigint;
  v_seen BOOLEAN;
  v_top  BIGINT;
BEGIN
  IF v_key IS NULL THEN RETURN NEW; END IF;
  EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I.%I WHERE %I = $1)', TG_TABLE_SCHEMA, TG_TABLE_NAME, TG_ARGV[0])
    INTO v_seen USING v_key;
  IF v_seen THEN RETURN NEW; END IF;
  v_top := AmbTopKeyIfTaken(TG_RELID, v_key);
  IF v_top IS NULL THEN RETURN NEW; END IF;
  RETURN jsonb_populate_record(NEW, jsonb_build_object(TG_ARGV[0], v_top + 1));
END
$$;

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

-- The server's checks set up again by the upgrade take the read policies with them.
ALTER FUNCTION AmbServerRights() RENAME TO AmbServerWriteRights;
CREATE OR REPLACE FUNCTION AmbServerRights() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  PERFORM AmbServerWriteRights();
  PERFORM AmbServerReadRights();
END
$$;

SELECT AmbServerRights();
