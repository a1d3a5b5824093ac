-- No clerk stops the others' work: a document lock is taken only on an existing document of a
-- centre the caller may change, and a session holds a bounded number of them. The refusals speak
-- the programs' words and name no centre the clerk does not see.

-- ---------------------------------------------------------------------------------------------
-- Document locks.
CREATE OR REPLACE FUNCTION AmbLockRefusal(p_tblid TEXT, p_docid TEXT) RETURNS TEXT
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v_rel  REGCLASS;
  v_key  TEXT;
  v_cou  TEXT;
  v_type TEXT;
  v_centre INTEGER;
  v_found BOOLEAN;
BEGIN
  IF COALESCE(btrim(p_docid), '') = '' OR length(p_docid) > 64 OR length(COALESCE(p_tblid, '')) > 63 THEN
    RETURN 'no such document';
  END IF;
  SELECT c.oid::regclass INTO v_rel FROM pg_class c
   WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p') AND c.relname = lower(btrim(p_tblid));
  IF v_rel IS NULL THEN RETURN 'no such document table'; END IF;
  v_key := AmbKeyColumn(v_rel);
  IF v_key IS NULL THEN RETURN 'no such document table'; END IF;
  v_cou := lower(AmbCentreColumn(v_rel));
  SELECT format_type(a.atttypid, NULL) INTO v_type FROM pg_attribute a WHERE a.attrelid = v_rel AND lower(a.attname) = v_key;
  BEGIN
    EXECUTE format('SELECT true, %s FROM %s WHERE %I = $1::%s',
                   CASE WHEN v_cou IS NULL THEN 'NULL::integer' ELSE format('%I::integer', v_cou) END, v_rel, v_key, v_type)
      INTO v_found, v_centre USING btrim(p_docid);
  EXCEPTION WHEN data_exception THEN
    RETURN 'no such document';
  END;
  IF v_found IS NULL THEN RETURN 'no such document'; END IF;
  IF NOT AmbCouAllowed(v_centre) THEN RETURN 'a document of another centre'; END IF;
  IF (SELECT count(*) FROM AmbLocks l WHERE l.SPID = pg_backend_pid() AND l.LoginName = session_user::text) >= 500 THEN
    RETURN 'too many documents locked by the session';
  END IF;
  RETURN NULL;
END
$$;

-- The lock function checks the document before anything else it does.
DO $outer$
DECLARE
  v_def TEXT := pg_get_functiondef('amblockdoc(text, text, text, integer, character varying, character varying)'::regprocedure);
  v_new TEXT;
BEGIN
  IF strpos(v_def, 'AmbLockRefusal') > 0 THEN RETURN; END IF;
  v_new := regexp_replace(v_def, '\mBEGIN\M',
    $a$BEGIN
  IF COALESCE(p_lock, 0) <> 0 AND NOT pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN
    DECLARE
      v_refusal TEXT := AmbLockRefusal(p_tblid, p_docid);
    BEGIN
      IF v_refusal IS NOT NULL THEN
        RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
          DETAIL = format('permission denied: %s is not locked (%s)', left(COALESCE(p_tblid, ''), 63), v_refusal);
      END IF;
    END;
  END IF;$a$);
  IF v_new = v_def THEN RAISE EXCEPTION 'the lock function has changed: its body was not found'; END IF;
  EXECUTE v_new;
END
$outer$;

-- A start replaces the program's row of the same workstation and version: one row each, kept
-- by the table itself rather than by a lock any session could hold against every start.
DELETE FROM AmbProgramLog a USING AmbProgramLog b
 WHERE a.ctid < b.ctid AND upper(a.ProgID) IS NOT DISTINCT FROM upper(b.ProgID) AND a.ProgName IS NOT DISTINCT FROM b.ProgName
   AND a.UsrName IS NOT DISTINCT FROM b.UsrName AND a.CompName IS NOT DISTINCT FROM b.CompName
   AND a.VerName IS NOT DISTINCT FROM b.VerName;
CREATE UNIQUE INDEX IF NOT EXISTS AmbProgramLog_One ON AmbProgramLog (upper(ProgID), ProgName, UsrName, CompName, VerName);

-- ---------------------------------------------------------------------------------------------
-- The highest key past a taken one is told only to the key trigger of an insert.
CREATE OR REPLACE FUNCTION AmbTopKeyIfTaken(p_table REGCLASS, p_key BIGINT) RETURNS BIGINT
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  v_col TEXT;
  v_top BIGINT;
BEGIN
  IF pg_trigger_depth() = 0 THEN RETURN NULL; END IF;
  -- Only the key columns of the tables the read policies guard.
  IF NOT EXISTS (SELECT 1 FROM pg_policy p WHERE p.polrelid = p_table AND p.polname = 'amb_centre') THEN RETURN NULL; END IF;
  v_col := AmbKeyColumn(p_table);
  IF v_col IS NULL THEN RETURN NULL; END IF;
  EXECUTE format('SELECT max(%1$I) FROM %2$s WHERE EXISTS (SELECT 1 FROM %2$s WHERE %1$I = $1)', v_col, p_table)
    INTO v_top USING p_key;
  RETURN v_top;
END
$$;
REVOKE ALL ON FUNCTION AmbTopKeyIfTaken(REGCLASS, BIGINT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbTopKeyIfTaken(REGCLASS, BIGINT) TO amb_user;

-- ---------------------------------------------------------------------------------------------
-- The refusals of the write checks: a document another holds says who holds it since when, as
-- the programs say; a row of a centre not his names no centre.
DO $outer$
DECLARE
  v_def TEXT := pg_get_functiondef('ambcheckwrites()'::regprocedure);
  v_new TEXT;
BEGIN
  v_new := replace(v_def,
    $a$RAISE EXCEPTION 'permission denied: rows of % of table % are not yours to change', v_refusal, TG_TABLE_NAME
          USING ERRCODE = 'insufficient_privilege';$a$,
    $a$RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
          DETAIL = format('permission denied: rows of another centre of table %s are not yours to change', TG_TABLE_NAME);$a$);
  v_new := replace(v_new,
    $a$'SELECT l.LoginName FROM AmbLocks l'$a$,
    $a$'SELECT format(''Запись заблокирована %%s(%%s %%s)'', to_char(l.LockDate, ''DD.MM.YY HH24:MI ''), l.UsrID, l.ArmID) FROM AmbLocks l'$a$);
  v_new := replace(v_new,
    $a$RAISE EXCEPTION 'permission denied: the document is locked by %', v_holder USING ERRCODE = 'insufficient_privilege';$a$,
    $a$RAISE EXCEPTION '%', v_holder USING ERRCODE = 'insufficient_privilege';$a$);
  IF v_new = v_def OR strpos(v_new, 'locked by') > 0 OR strpos(v_new, 'are not yours to change'', v_refusal') > 0 THEN
    RAISE EXCEPTION 'the write check has changed: its refusals were not found';
  END IF;
  EXECUTE v_new;
END
$outer$;

-- The locks read the document they are taken on, whichever table holds it.
GRANT SELECT ON ALL TABLES IN SCHEMA public TO amb_definer;
ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT ON TABLES TO amb_definer;

SELECT AmbServerRights();
