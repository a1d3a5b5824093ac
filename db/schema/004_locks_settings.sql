-- Document locks and the shared settings table.

-- One row per locked document. The holder is the session (SPID, LoginTime) that took it; the
-- lock is live while AmbSessionAlive answers true for that pair. LoginName is the login of the
-- holder, so a program that reconnects may move its own locks to its new session.
CREATE TABLE IF NOT EXISTS AmbLocks (
  TblId     TEXT         NOT NULL,
  DocID     TEXT         NOT NULL,
  SPID      INTEGER      NOT NULL,
  LoginTime TIMESTAMPTZ  NOT NULL,
  LoginName VARCHAR(128) NOT NULL DEFAULT session_user,
  UsrID     VARCHAR(30)  NULL,
  ArmID     VARCHAR(30)  NULL,
  LockDate  TIMESTAMP(0) NOT NULL DEFAULT LOCALTIMESTAMP(0),
  Comm      VARCHAR(255) NULL
);
-- Table names and keys compare ignoring case, as the programs spell them in different cases.
CREATE UNIQUE INDEX IF NOT EXISTS AmbLocks_Doc ON AmbLocks (lower(TblId), lower(DocID));
CREATE INDEX IF NOT EXISTS AmbLocks_Session ON AmbLocks (SPID, LoginTime);

-- Takes (p_lock <> 0) or only probes the lock of a document. On input UsrID and ArmID name the
-- caller; on output IsLock is 1 when another live session holds the document, and UsrID, ArmID
-- and LockDate then describe that holder. A lock whose session has ended is taken over; a
-- second call of the holder's own session finds the document free.
CREATE OR REPLACE FUNCTION AmbLockDoc(p_tblid TEXT, p_docid TEXT, p_comment TEXT, p_lock INTEGER,
                                      INOUT UsrID VARCHAR, INOUT ArmID VARCHAR,
                                      OUT IsLock SMALLINT, OUT LockDate TIMESTAMP)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = public, pg_catalog, pg_temp
AS $$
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
  -- One caller at a time per document; the statements below take their snapshots after it.
  PERFORM pg_advisory_xact_lock(hashtext('AmbLocks'), hashtext(lower(v_tbl) || chr(1) || lower(v_doc)));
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

-- Removes the document's lock when the calling session holds it; the number of rows removed.
CREATE OR REPLACE FUNCTION AmbUnlockDoc(p_tblid TEXT, p_docid TEXT)
RETURNS INTEGER
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = public, pg_catalog, pg_temp
AS $$
DECLARE
  v_rows INTEGER;
BEGIN
  DELETE FROM AmbLocks l
   WHERE lower(l.TblId) = lower(COALESCE(p_tblid, '')) AND lower(l.DocID) = lower(COALESCE(p_docid, ''))
     AND l.SPID = pg_backend_pid()
     AND l.LoginTime = (SELECT backend_start FROM pg_stat_activity WHERE pid = pg_backend_pid());
  GET DIAGNOSTICS v_rows = ROW_COUNT;
  RETURN v_rows;
END
$$;

-- After a reconnect: moves the listed locks of the caller's former session (p_pid, p_start) to
-- the calling session, so they stay live. Only locks of the same login move, and only those
-- still held by that former session (nobody took them over meanwhile). Returns the moved ones.
CREATE OR REPLACE FUNCTION AmbRestampLocks(p_pid INTEGER, p_start TIMESTAMPTZ, p_tblids TEXT[], p_docids TEXT[])
RETURNS TABLE (TblId TEXT, DocID TEXT)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = public, pg_catalog, pg_temp
AS $$
#variable_conflict use_column
DECLARE
  v_start TIMESTAMPTZ;
BEGIN
  SELECT backend_start INTO v_start FROM pg_stat_activity WHERE pid = pg_backend_pid();
  RETURN QUERY
  UPDATE AmbLocks l
     SET SPID = pg_backend_pid(), LoginTime = v_start
    FROM unnest(p_tblids, p_docids) AS k(t, d)
   WHERE l.SPID = p_pid AND l.LoginTime = p_start AND l.LoginName = session_user
     AND lower(l.TblId) = lower(k.t) AND lower(l.DocID) = lower(k.d)
  RETURNING l.TblId, l.DocID;
END
$$;

REVOKE ALL ON FUNCTION AmbLockDoc(TEXT, TEXT, TEXT, INTEGER, VARCHAR, VARCHAR) FROM PUBLIC;
REVOKE ALL ON FUNCTION AmbUnlockDoc(TEXT, TEXT) FROM PUBLIC;
REVOKE ALL ON FUNCTION AmbRestampLocks(INTEGER, TIMESTAMPTZ, TEXT[], TEXT[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbLockDoc(TEXT, TEXT, TEXT, INTEGER, VARCHAR, VARCHAR) TO amb_user;
GRANT EXECUTE ON FUNCTION AmbUnlockDoc(TEXT, TEXT) TO amb_user;
GRANT EXECUTE ON FUNCTION AmbRestampLocks(INTEGER, TIMESTAMPTZ, TEXT[], TEXT[]) TO amb_user;
-- Everyone reads the locks; only the functions above change them.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON AmbLocks FROM amb_user;
GRANT SELECT ON AmbLocks TO amb_user;

-- The settings files of the workstations and the sections they share. Kind 0: the registration
-- row of one file (Section: the workstation, Ident: the file's path); Kind 2: one key of a file
-- (FileId: its registration row, or 0 for a shared section).
CREATE TABLE IF NOT EXISTS AmbSqlIniFile (
  Id      INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  Kind    INTEGER NOT NULL DEFAULT 0,
  FileId  INTEGER NULL,
  Section TEXT    NULL,
  Ident   TEXT    NULL,
  Value   TEXT    NULL
);
-- One row per file, section and key (names ignoring case, as in the files), so concurrent
-- writers replace a value instead of adding rows.
CREATE UNIQUE INDEX IF NOT EXISTS AmbSqlIniFile_Key ON AmbSqlIniFile (Kind, FileId, lower(Section), lower(Ident));
CREATE UNIQUE INDEX IF NOT EXISTS AmbSqlIniFile_File ON AmbSqlIniFile (Section, Ident) WHERE Kind = 0;
GRANT SELECT, INSERT, UPDATE, DELETE ON AmbSqlIniFile TO amb_user;
