-- What the server itself enforces for the logins of the suite. A clerk can reach the server with
-- a client of his own, so every right the programs check is checked here as well: the rights
-- tables, the logs and the report definitions are written only by those allowed, rows of a
-- centre only by users with rights in that centre, settings rows only by their own session.
-- AmbServerRights() applies the catalogue-wide part; the schema upgrade runs it again after
-- every later script, so that new tables are covered too.

-- The owner of the SECURITY DEFINER functions: no login, only what those functions need.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'amb_definer') THEN
    CREATE ROLE amb_definer NOLOGIN;
  END IF;
  -- Handing a function to a role needs membership in it, except for a superuser.
  IF NOT (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) THEN
    EXECUTE format('GRANT amb_definer TO %I', current_user);
    -- A function is handed only to a role that could have made it.
    GRANT CREATE ON SCHEMA public TO amb_definer;
  END IF;
END
$$;
-- The session functions must see every session's start.
GRANT pg_read_all_stats TO amb_definer;
GRANT USAGE ON SCHEMA public TO amb_definer;

-- A login name holds 63 bytes. (The holder trigger below reads the lock's column: it is made
-- again after the change.)
DROP TRIGGER IF EXISTS AmbLocks_Holder ON AmbLocks;
ALTER TABLE UsrList ALTER COLUMN UsrName TYPE VARCHAR(63);
ALTER TABLE AmbLocks ALTER COLUMN UsrID TYPE VARCHAR(63);

-- ---------------------------------------------------------------------------------------------
-- Who the session is. Always session_user: inside a SECURITY DEFINER function current_user is
-- the function's owner.

CREATE OR REPLACE FUNCTION AmbIsAdmin() RETURNS BOOLEAN
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT COALESCE((SELECT rolsuper FROM pg_roles WHERE rolname = session_user), false)
      OR pg_has_role(session_user, 'amb_admin', 'MEMBER');
$$;

-- The suite's code of the login, else the role's id, as the programs name users.
CREATE OR REPLACE FUNCTION AmbUserCode() RETURNS INTEGER
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT COALESCE(
    (SELECT u.UsrCode FROM UsrList u
      WHERE upper(u.UsrName) = upper(session_user::text COLLATE "default") AND COALESCE(u.Del, 0) = 0
      ORDER BY u.UsrCode LIMIT 1),
    (SELECT CASE WHEN r.oid::bigint <= 2147483647 THEN r.oid::bigint::integer END
       FROM pg_roles r WHERE r.rolname = session_user));
$$;

-- The code of the login's group: the first role (by name) it is a member of beside the suite's
-- own roles, when that role has a user row; none for a login that is a group itself.
CREATE OR REPLACE FUNCTION AmbUserGroupCode() RETURNS INTEGER
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT g.UsrCode
    FROM (SELECT gr.rolname FROM pg_auth_members m
            JOIN pg_roles gr ON gr.oid = m.roleid
            JOIN pg_roles r ON r.oid = m.member
           WHERE r.rolname = session_user AND gr.rolname NOT IN ('amb_user', 'amb_admin', 'amb_definer')
             AND gr.rolname NOT LIKE 'pg\_%'
           ORDER BY gr.rolname LIMIT 1) first_role
    JOIN UsrList g ON upper(g.UsrName) = upper(first_role.rolname::text COLLATE "default")
   WHERE NOT EXISTS (SELECT 1 FROM UsrList u
                      WHERE upper(u.UsrName) = upper(session_user::text COLLATE "default") AND COALESCE(u.IsGrp, 0) <> 0)
   ORDER BY g.UsrCode LIMIT 1;
$$;

-- The value of a right as the programs load it: the user's own value, else the group's value
-- unless blank, else the default. NULL when the database has no such right.
CREATE OR REPLACE FUNCTION AmbUserRight(p_path TEXT, p_name TEXT) RETURNS TEXT
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT COALESCE(NULLIF(rtrim(own.value), ''), grp.value, rtrim(d.defval), '')
    FROM (SELECT rkey, defval FROM DefRights
           WHERE COALESCE(path, '') = COALESCE(p_path, '') AND name = p_name ORDER BY rkey LIMIT 1) d
    LEFT JOIN LATERAL (SELECT u.value FROM UsrRights u WHERE u.defcode = d.rkey AND u.usr = AmbUserCode()
                        ORDER BY u.urkey LIMIT 1) own ON true
    LEFT JOIN LATERAL (SELECT rtrim(g.value) AS value FROM UsrRights g
                        WHERE g.defcode = d.rkey AND g.usr = AmbUserGroupCode() AND rtrim(g.value) <> ''
                        ORDER BY g.urkey LIMIT 1) grp ON true;
$$;

-- A switch right ("Нет;Да"): on for administrators; a missing right leaves p_missing.
CREATE OR REPLACE FUNCTION AmbRightOn(p_path TEXT, p_name TEXT, p_missing BOOLEAN) RETURNS BOOLEAN
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT AmbIsAdmin() OR COALESCE(AmbUserRight(p_path, p_name) IN ('Да', 'True', '1'), p_missing);
$$;

-- Whether a right of a window allows one of the actions ("Добавление", "Изменение", ...): a set
-- right names them, a level right ("Нет доступа;Просмотр;Добавление;Изменение;Удаление") reaches
-- them. A missing right allows everything, as in the programs.
CREATE OR REPLACE FUNCTION AmbActionAllowed(p_path TEXT, p_name TEXT, p_actions TEXT[]) RETURNS BOOLEAN
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v_key    TEXT;
  v_cached TEXT;
BEGIN
  IF AmbIsAdmin() THEN RETURN true; END IF;
  -- Once a transaction per right and actions, as for the centres.
  v_key := 'amb.r' || md5(COALESCE(p_path, '') || chr(1) || p_name || chr(1) || array_to_string(p_actions, ','));
  v_cached := current_setting(v_key, true);
  IF COALESCE(v_cached, '') <> '' THEN RETURN v_cached = 't'; END IF;
  v_cached := AmbActionAllowedNow(p_path, p_name, p_actions)::text;
  PERFORM set_config(v_key, left(v_cached, 1), true);
  RETURN v_cached = 'true';
END
$$;

CREATE OR REPLACE FUNCTION AmbActionAllowedNow(p_path TEXT, p_name TEXT, p_actions TEXT[]) RETURNS BOOLEAN
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v_kind  SMALLINT;
  v_list  TEXT;
  v_value TEXT;
  v_level INTEGER;
  a       TEXT;
BEGIN
  SELECT kind, varlst INTO v_kind, v_list FROM DefRights
   WHERE COALESCE(path, '') = COALESCE(p_path, '') AND name = p_name ORDER BY rkey LIMIT 1;
  IF NOT FOUND THEN RETURN true; END IF;
  v_value := AmbUserRight(p_path, p_name);
  IF v_kind = 3 THEN
    FOREACH a IN ARRAY p_actions LOOP
      IF strpos(v_value, a) > 0 THEN RETURN true; END IF;
    END LOOP;
    RETURN false;
  END IF;
  v_level := COALESCE(array_position(string_to_array(v_list, ';'), v_value), 1) - 1;
  FOREACH a IN ARRAY p_actions LOOP
    IF v_level >= (CASE a WHEN 'Просмотр' THEN 1 WHEN 'Добавление' THEN 2 WHEN 'Изменение' THEN 3
                          WHEN 'Удаление' THEN 4 ELSE 99 END) THEN
      RETURN true;
    END IF;
  END LOOP;
  RETURN false;
END
$$;

-- The only row of the settlement regions, else none.
CREATE OR REPLACE FUNCTION AmbOnlyRegion() RETURNS INTEGER
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v_code INTEGER;
  v_rows INTEGER;
BEGIN
  EXECUTE 'SELECT min(Code), count(*) FROM ClrRegion' INTO v_code, v_rows;
  RETURN CASE WHEN v_rows = 1 THEN v_code END;
END
$$;

-- The user's own centre, as the centre section finds it: the branch right, else the centre
-- right (each names the centre's short name), else the only settlement region.
CREATE OR REPLACE FUNCTION AmbOwnCou() RETURNS INTEGER
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  WITH names (Id, Short) AS (VALUES
    (1, 'Центральный'), (2, 'Северный'), (3, 'Южный'), (4, 'Западный'), (5, 'Восточный'), (6, 'Заречный'),
    (7, 'Нагорный'), (8, 'Приморский'), (9, 'Садовый'), (10, 'Заводской'), (11, 'Лесной'), (20, 'Город'),
    (100, 'Управление'), (101, 'Березовский'), (102, 'Васильевский'), (103, 'Горный'), (104, 'Дубравный'),
    (105, 'Еловский'), (106, 'Жуковский'), (107, 'Зеленый'), (108, 'Ивановский'), (109, 'Каменский'),
    (110, 'Луговской'), (111, 'Медведевский'), (112, 'Никольский'), (113, 'Озерный'), (114, 'Петровский'),
    (115, 'Речной'), (116, 'Сосновский'), (117, 'Троицкий'), (118, 'Ульяновский'), (119, 'Федоровский'),
    (120, 'Холмский'), (121, 'Черемховский'), (122, 'Шиловский'), (123, 'Яблоневский')),
  branch AS (SELECT AmbUserRight('Филиал', 'Текущий') AS v),
  centre AS (SELECT AmbUserRight('ЦОУ', 'Текущий') AS v)
  SELECT COALESCE(
    (SELECT min(n.Id) FROM names n, branch b WHERE n.Id BETWEEN 100 AND 123 AND strpos(b.v, n.Short) > 0),
    (SELECT min(n.Id) FROM names n, centre c WHERE n.Id BETWEEN 0 AND 99 AND strpos(c.v, n.Short) > 0),
    (SELECT CASE WHEN to_regclass('clrregion') IS NOT NULL THEN AmbOnlyRegion() END));
$$;

-- The one test of centre rights: may the session change rows of the centre. Rows without a
-- centre belong to no one's centre and stay open. The session's centres are worked out once a
-- transaction (a setting local to it), not again for every row a statement writes.
CREATE OR REPLACE FUNCTION AmbCouAllowed(p_cou INTEGER) RETURNS BOOLEAN
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v_centres TEXT := current_setting('amb.centres', true);
  v_id   INTEGER;
  v_kind INTEGER;
BEGIN
  IF COALESCE(p_cou, 0) = 0 THEN RETURN true; END IF;
  IF COALESCE(v_centres, '') = '' THEN
    IF AmbIsAdmin() THEN
      v_centres := 'all';
    ELSE
      SELECT Id, Kind INTO v_id, v_kind FROM CouHdrRights WHERE UsrCode = AmbUserCode() ORDER BY Id LIMIT 1;
      v_centres := CASE COALESCE(v_kind, 0)
                     WHEN 2 THEN 'all'
                     WHEN 0 THEN ',' || COALESCE(AmbOwnCou()::text, '') || ','
                     ELSE ',' || COALESCE((SELECT string_agg(l.CouCode::text, ',') FROM CouLstRights l WHERE l.HdrCode = v_id), '') || ','
                   END;
    END IF;
    PERFORM set_config('amb.centres', v_centres, true);
  END IF;
  RETURN v_centres = 'all' OR strpos(v_centres, ',' || p_cou::text || ',') > 0;
END
$$;

-- ---------------------------------------------------------------------------------------------
-- The logs: clerks add rows and read them; the user of a row is the session's, whatever the
-- client sends. Arguments: pairs of a column and 'name' or 'code'.
CREATE OR REPLACE FUNCTION AmbLogUser() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v JSONB := '{}';
  i INTEGER := 0;
BEGIN
  IF AmbIsAdmin() THEN RETURN NEW; END IF;
  WHILE i + 1 < TG_NARGS LOOP
    v := v || jsonb_build_object(TG_ARGV[i], CASE TG_ARGV[i + 1] WHEN 'code' THEN to_jsonb(AmbUserCode())
                                                                 ELSE to_jsonb(session_user::text) END);
    i := i + 2;
  END LOOP;
  NEW := jsonb_populate_record(NEW, v);
  RETURN NEW;
END
$$;

-- The column the centre check reads a row's centre from.
CREATE OR REPLACE FUNCTION AmbCentreColumn(p_table REGCLASS) RETURNS TEXT
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT a.attname::text FROM pg_attribute a
   WHERE a.attrelid = p_table AND a.attnum > 0 AND NOT a.attisdropped
     AND lower(a.attname) IN ('reg', 'regcode', 'regioncode', 'coucode')
     AND a.atttypid IN ('integer'::regtype, 'smallint'::regtype)
   ORDER BY array_position(ARRAY['reg', 'regcode', 'regioncode', 'coucode'], lower(a.attname::text)) LIMIT 1;
$$;

-- ---------------------------------------------------------------------------------------------
-- Refusals come as errors, not as rows silently left alone: a program that changed nothing must
-- not take it for done.

-- Rows of a centre: the centre of the row before and after the change must be one the session
-- may change, and a document another login holds locked is not changed (arguments: the
-- centre's column and the key column, empty for a table without a one-column key).
CREATE OR REPLACE FUNCTION AmbCheckDocument() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v_old INTEGER;
  v_new INTEGER;
  v_holder TEXT;
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') THEN
    v_old := (to_jsonb(OLD) ->> TG_ARGV[0])::integer;
    IF NOT AmbCouAllowed(v_old) THEN
      RAISE EXCEPTION 'permission denied: rows of centre % of table % are not yours to change', v_old, TG_TABLE_NAME
        USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF TG_NARGS > 1 AND TG_ARGV[1] <> '' THEN
      SELECT l.LoginName INTO v_holder FROM AmbLocks l
       WHERE lower(l.TblId) = lower(TG_TABLE_NAME) AND lower(l.DocID) = lower(to_jsonb(OLD) ->> TG_ARGV[1])
         AND l.LoginName <> session_user::text AND AmbSessionAlive(l.SPID, l.LoginTime);
      IF FOUND THEN
        RAISE EXCEPTION 'permission denied: the document is locked by %', v_holder USING ERRCODE = 'insufficient_privilege';
      END IF;
    END IF;
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') THEN
    v_new := (to_jsonb(NEW) ->> TG_ARGV[0])::integer;
    IF v_new IS DISTINCT FROM v_old AND NOT AmbCouAllowed(v_new) THEN
      RAISE EXCEPTION 'permission denied: rows of centre % of table % are not yours to change', v_new, TG_TABLE_NAME
        USING ERRCODE = 'insufficient_privilege';
    END IF;
    RETURN NEW;
  END IF;
  RETURN OLD;
END
$$;

-- A window's action right (arguments: the right's group path and name): adding needs
-- "Добавление", deleting "Удаление", changing "Изменение" or an action that marks the rows it
-- handled (export, import, printing).
CREATE OR REPLACE FUNCTION AmbCheckAction() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  IF NOT AmbActionAllowed(TG_ARGV[0], TG_ARGV[1],
                          CASE TG_OP WHEN 'INSERT' THEN ARRAY['Добавление'] WHEN 'DELETE' THEN ARRAY['Удаление']
                                     ELSE ARRAY['Изменение', 'Экспорт', 'Импорт', 'Печать'] END) THEN
    RAISE EXCEPTION 'permission denied: the right "%" does not allow this change of table %', TG_ARGV[1], TG_TABLE_NAME
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;

-- A switch right (arguments: path, name, and 'missing' when a database without the right
-- leaves the change open, as the programs do).
CREATE OR REPLACE FUNCTION AmbCheckSwitch() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  IF NOT AmbRightOn(TG_ARGV[0], TG_ARGV[1], TG_NARGS > 2 AND TG_ARGV[2] = 'missing') THEN
    RAISE EXCEPTION 'permission denied: table % needs the right "%"', TG_TABLE_NAME, TG_ARGV[1]
      USING ERRCODE = 'insufficient_privilege';
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;

-- (Re)makes a row trigger of the name on the table.
CREATE OR REPLACE FUNCTION AmbMakeCheck(p_table REGCLASS, p_name TEXT, p_function TEXT, p_args TEXT[]) RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  EXECUTE format('DROP TRIGGER IF EXISTS %I ON %s', p_name, p_table);
  EXECUTE format('CREATE TRIGGER %I BEFORE INSERT OR UPDATE OR DELETE ON %s FOR EACH ROW EXECUTE FUNCTION %s(%s)',
                 p_name, p_table, p_function,
                 (SELECT string_agg(quote_literal(a), ', ') FROM unnest(p_args) a));
END
$$;

-- The one column of the table's primary key, else none.
CREATE OR REPLACE FUNCTION AmbKeyColumn(p_table REGCLASS) RETURNS TEXT
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT lower(a.attname::text) FROM pg_index i
    JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0]
   WHERE i.indrelid = p_table AND i.indisprimary AND i.indnatts = 1;
$$;

CREATE OR REPLACE FUNCTION AmbServerRights() RETURNS VOID
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  t   RECORD;
  col TEXT;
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
    ['ambprogramlog', 'UsrName', 'name', '', '']];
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

  -- Rows of a centre: changed only by users with rights in that centre.
  FOR t IN SELECT c.oid::regclass AS tbl FROM pg_class c
            WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p')
              AND NOT c.relname = ANY (v_own) AND AmbCentreColumn(c.oid::regclass) IS NOT NULL
  LOOP
    PERFORM AmbMakeCheck(t.tbl, 'AmbCheckDocument', 'AmbCheckDocument',
                         ARRAY[lower(AmbCentreColumn(t.tbl)), COALESCE(AmbKeyColumn(t.tbl), '')]);
  END LOOP;

  -- The windows' own action rights, beside the centre: under which right of which program a
  -- table's rows are added, changed and deleted.
  FOR t IN SELECT r.tbl, r.rpath, r.rname FROM (VALUES
             ('plp', 'Бланкорий', 'Платежные поручения')) AS r (tbl, rpath, rname)
            WHERE to_regclass(r.tbl) IS NOT NULL
  LOOP
    PERFORM AmbMakeCheck(t.tbl::regclass, 'AmbCheckAction', 'AmbCheckAction', ARRAY[t.rpath, t.rname]);
  END LOOP;

  -- Shared Excel report definitions run under every user's role: written only with the right
  -- to edit report templates.
  FOR t IN SELECT c.oid::regclass AS tbl FROM pg_class c
            WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p')
              AND c.relname IN ('xlreporthdr', 'xlreportqry', 'xlreportflt', 'xlreportpar', 'xlreportpoint')
  LOOP
    PERFORM AmbMakeCheck(t.tbl, 'AmbCheckSwitch', 'AmbCheckSwitch', ARRAY['Справочники', 'Редакция шаблонов отчетов', 'missing']);
  END LOOP;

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
END
$$;

-- ---------------------------------------------------------------------------------------------
-- Settings kept in the database. A file's registration row belongs to the login that made it;
-- a session writes the keys of its own files and of the shared sections only. Keys that decide
-- what a workstation runs or where it connects are never stored.
ALTER TABLE AmbSqlIniFile ADD COLUMN IF NOT EXISTS Owner VARCHAR(63) NULL DEFAULT session_user;
DROP INDEX IF EXISTS AmbSqlIniFile_File;
CREATE UNIQUE INDEX IF NOT EXISTS AmbSqlIniFile_OwnFile ON AmbSqlIniFile (Section, Ident, Owner) WHERE Kind = 0;

CREATE OR REPLACE FUNCTION AmbIniLocalOnly(p_section TEXT, p_ident TEXT) RETURNS BOOLEAN
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT lower(btrim(COALESCE(p_section, ''))) = 'aliases'
      OR (lower(btrim(COALESCE(p_section, ''))) = 'boot'
          AND lower(btrim(COALESCE(p_ident, ''))) IN ('shuser', 'updatefromfile', 'ftphost', 'ftpusername', 'ftpdir', 'zaksite'))
      OR lower(btrim(COALESCE(p_ident, ''))) ~ '(password|passwd|pwd)$';
$$;

-- Whether the file of the row belongs to the session (0: the shared sections).
CREATE OR REPLACE FUNCTION AmbIniOwnFile(p_file INTEGER) RETURNS BOOLEAN
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT COALESCE(p_file, 0) = 0
      OR EXISTS (SELECT 1 FROM AmbSqlIniFile f WHERE f.Id = p_file AND f.Kind = 0 AND f.Owner = session_user::text);
$$;

DELETE FROM AmbSqlIniFile WHERE Kind = 2 AND AmbIniLocalOnly(Section, Ident);
ALTER TABLE AmbSqlIniFile ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS amb_read ON AmbSqlIniFile;
DROP POLICY IF EXISTS amb_own ON AmbSqlIniFile;
CREATE POLICY amb_read ON AmbSqlIniFile FOR SELECT USING (true);
CREATE POLICY amb_own ON AmbSqlIniFile FOR ALL
  USING (AmbIsAdmin() OR (Kind = 0 AND Owner = session_user::text) OR (Kind = 2 AND AmbIniOwnFile(FileId)))
  WITH CHECK ((AmbIsAdmin() OR (Kind = 0 AND Owner = session_user::text) OR (Kind = 2 AND AmbIniOwnFile(FileId)))
              AND NOT (Kind = 2 AND AmbIniLocalOnly(Section, Ident)));

-- ---------------------------------------------------------------------------------------------
-- Locks: the holder is the session's own login, whatever the caller names.
CREATE OR REPLACE FUNCTION AmbLockHolder() RETURNS VARCHAR
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT left(session_user::text, 63)::VARCHAR;
$$;
CREATE OR REPLACE FUNCTION AmbLocks_Holder() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
BEGIN
  NEW.UsrID := AmbLockHolder();
  NEW.LoginName := session_user;
  RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS AmbLocks_Holder ON AmbLocks;
CREATE TRIGGER AmbLocks_Holder BEFORE INSERT OR UPDATE OF UsrID, LoginName ON AmbLocks
  FOR EACH ROW EXECUTE FUNCTION AmbLocks_Holder();

-- A payment's link is cut only by a user who may change the payment's centre.
CREATE OR REPLACE FUNCTION AmbRemovePayLink(p_src_tbl VARCHAR, p_src_id UUID, p_pay INTEGER) RETURNS INTEGER
LANGUAGE sql SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp AS $$
  WITH d AS (
    DELETE FROM AmbTablesLink
     WHERE upper(SrcTBL) = upper(p_src_tbl) AND SrcID = p_src_id AND upper(DstTBL) = 'PAY' AND DstCode = p_pay
       AND AmbCouAllowed((SELECT p.Reg FROM pay p WHERE p.keypay = p_pay))
    RETURNING 1)
  SELECT count(*)::INTEGER FROM d
$$;
REVOKE ALL ON FUNCTION AmbRemovePayLink(VARCHAR, UUID, INTEGER) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbRemovePayLink(VARCHAR, UUID, INTEGER) TO amb_user;

-- ---------------------------------------------------------------------------------------------
-- Messages: a clerk reads and deletes the messages to or from himself; a message he stores,
-- through AmbSendMessage or not, names him as its sender.
DROP TRIGGER IF EXISTS AmbLogUser ON AmbMessages;
CREATE TRIGGER AmbLogUser BEFORE INSERT ON AmbMessages FOR EACH ROW EXECUTE FUNCTION AmbLogUser('sender', 'code');
ALTER TABLE AmbMessages ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS amb_own ON AmbMessages;
CREATE POLICY amb_own ON AmbMessages FOR ALL
  USING (AmbIsAdmin() OR UserID = AmbUserCode() OR Sender = AmbUserCode())
  WITH CHECK (AmbIsAdmin() OR UserID = AmbUserCode() OR Sender = AmbUserCode());

-- A listener registers and removes only its own registration.
ALTER TABLE AmbMessageWait ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS amb_read ON AmbMessageWait;
DROP POLICY IF EXISTS amb_own ON AmbMessageWait;
CREATE POLICY amb_read ON AmbMessageWait FOR SELECT USING (true);
CREATE POLICY amb_own ON AmbMessageWait FOR ALL
  USING (AmbIsAdmin() OR UserID = AmbUserCode()) WITH CHECK (AmbIsAdmin() OR UserID = AmbUserCode());

-- A mail-like message is the sender's and its recipients'; the sender is the session's user.
CREATE OR REPLACE FUNCTION AmbPlMessageMine(p_src INTEGER, p_dst INTEGER, p_dsts TEXT) RETURNS BOOLEAN
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT AmbIsAdmin() OR p_src = AmbUserCode() OR p_dst = AmbUserCode()
      OR strpos(',' || replace(COALESCE(p_dsts, ''), ' ', '') || ',', ',' || AmbUserCode()::text || ',') > 0;
$$;
ALTER TABLE PlMessages ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS amb_read ON PlMessages;
DROP POLICY IF EXISTS amb_send ON PlMessages;
DROP POLICY IF EXISTS amb_change ON PlMessages;
DROP POLICY IF EXISTS amb_delete ON PlMessages;
CREATE POLICY amb_read ON PlMessages FOR SELECT USING (AmbPlMessageMine(SrcUsrCode, DstUsrCode, DstCodes));
CREATE POLICY amb_send ON PlMessages FOR INSERT WITH CHECK (AmbIsAdmin() OR SrcUsrCode = AmbUserCode());
CREATE POLICY amb_change ON PlMessages FOR UPDATE USING (AmbPlMessageMine(SrcUsrCode, DstUsrCode, DstCodes))
  WITH CHECK (AmbPlMessageMine(SrcUsrCode, DstUsrCode, DstCodes));
CREATE POLICY amb_delete ON PlMessages FOR DELETE USING (AmbPlMessageMine(SrcUsrCode, DstUsrCode, DstCodes));

-- What the definer functions touch.
GRANT SELECT, INSERT, UPDATE, DELETE ON AmbLocks, AmbProcInfo TO amb_definer;
GRANT SELECT, INSERT ON FlatHistory TO amb_definer;
GRANT SELECT, DELETE ON AmbTablesLink TO amb_definer;
GRANT SELECT ON pay, UsrList, CouHdrRights, CouLstRights, UsrRights, DefRights, ClrRegion TO amb_definer;
GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO amb_definer;

SELECT AmbServerRights();
