-- A document lock: one caller at a time per document.
CREATE OR REPLACE FUNCTION AmbLockDoc(p_tblid TEXT, p_docid TEXT, p_comment TEXT, p_lock INTEGER,
                                      INOUT UsrID VARCHAR, INOUT ArmID VARCHAR, OUT IsLock SMALLINT, OUT LockDate TIMESTAMP)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
  v_pid   INTEGER := pg_backend_pid();
  v_start TIMESTAMPTZ;
  v_tbl   TEXT := COALESCE(p_tblid, '');
  v_doc   TEXT := COALESCE(p_docid, '');
  v_found BOOLEAN;
  v_rows  INTEGER;
  r       AmbLocks%ROWTYPE;
BEGIN
  IF COALESCE(p_lock, 0) <> 0 AND NOT pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN
    DECLARE
      v_refusal TEXT := AmbLockRefusal(p_tblid, p_docid);
    BEGIN
      IF v_refusal IS NOT NULL THEN
        RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
          DETAIL = format('permission denied: %s is not locked (%s)', left(COALESCE(p_tblid, ''), 63), v_refusal);
      END IF;
    END;
  END IF;
  -- One caller at a time per document; the statements below take their snapshots after it.
  PERFORM AmbSerialize('AmbLocks', lower(v_tbl) || chr(1) || lower(v_doc));
  -- The session list is read once per transaction and then kept: drop what an earlier read
  -- kept, or a holder that connected meanwhile would look dead.
  PERFORM pg_stat_clear_snapshot();
  SELECT backend_start INTO v_start FROM pg_stat_activity WHERE pid = v_pid;
  SELECT * INTO r FROM AmbLocks l WHERE lower(l.TblId) = lower(v_tbl) AND lower(l.DocID) = lower(v_doc);
  v_found := FOUND;
  IF v_found AND (r.SPID = v_pid AND r.LoginTime = v_start) THEN
    UsrID := r.UsrID; ArmID := r.ArmID; IsLock := 0; LockDate := r.LockDate;
    RETURN;
  END IF;
  IF v_found AND AmbSessionAlive(r.SPID, r.LoginTime) THEN
    UsrID := r.UsrID; ArmID := r.ArmID; IsLock := 1; LockDate := r.LockDate;
    RETURN;
  END IF;
  IsLock := 0;
  IF COALESCE(p_lock, 0) = 0 THEN
    LockDate := NULL;
    RETURN;
  END IF;
  UsrID := left(AmbLockDoc.UsrID, 30);
  ArmID := left(AmbLockDoc.ArmID, 30);
  LockDate := LOCALTIMESTAMP(0);
  IF v_found THEN
    -- The holder's session has ended. The row must still be the one we judged dead: a program
    -- that reconnected may have moved it to its new session meanwhile.
    UPDATE AmbLocks l
       SET SPID = v_pid, LoginTime = v_start, LoginName = session_user, UsrID = AmbLockDoc.UsrID,
           ArmID = AmbLockDoc.ArmID, LockDate = AmbLockDoc.LockDate, Comm = left(p_comment, 255)
     WHERE lower(l.TblId) = lower(v_tbl) AND lower(l.DocID) = lower(v_doc)
       AND l.SPID = r.SPID AND l.LoginTime = r.LoginTime;
  ELSE
    INSERT INTO AmbLocks (TblId, DocID, SPID, LoginTime, LoginName, UsrID, ArmID, LockDate, Comm)
    VALUES (v_tbl, v_doc, v_pid, v_start, session_user, AmbLockDoc.UsrID, AmbLockDoc.ArmID, AmbLockDoc.LockDate,
            left(p_comment, 255))
    ON CONFLICT DO NOTHING;
  END IF;
  GET DIAGNOSTICS v_rows = ROW_COUNT;
  IF v_rows = 0 THEN
    -- Someone else got there first: report that holder.
    SELECT * INTO r FROM AmbLocks l WHERE lower(l.TblId) = lower(v_tbl) AND lower(l.DocID) = lower(v_doc);
    UsrID := r.UsrID; ArmID := r.ArmID; IsLock := 1; LockDate := r.LockDate;
  END IF;
END
$$;
REVOKE ALL ON FUNCTION AmbLockDoc(TEXT, TEXT, TEXT, INTEGER, VARCHAR, VARCHAR) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbLockDoc(TEXT, TEXT, TEXT, INTEGER, VARCHAR, VARCHAR) TO amb_user;
