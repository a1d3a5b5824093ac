-- The points where the programs take turns (the cash balances, the key counters, the document
-- locks, the allocations' counter) are row locks on a table only the server's own functions
-- write: a clerk with a client of his own cannot hold one outside a transaction, so an idle
-- session keeps none (the programs' own advisory locks could be held by anyone, for as long as
-- his session lived). A transaction left open ends by the server's idle timeout.

-- A fixed number of points, so that no caller makes the table grow; names that meet on one
-- point only take turns with each other.
CREATE TABLE IF NOT EXISTS AmbSerialPoint (Slot INTEGER PRIMARY KEY);
INSERT INTO AmbSerialPoint (Slot) SELECT g FROM generate_series(0, 16383) g ON CONFLICT DO NOTHING;
REVOKE ALL ON AmbSerialPoint FROM PUBLIC, amb_user;
GRANT SELECT, UPDATE ON AmbSerialPoint TO amb_definer;

-- Waits for the point of a name (and a part of it, e.g. a document's key) until the
-- transaction ends; shared, alongside other shared takers of it.
CREATE OR REPLACE FUNCTION AmbSerialize(p_name TEXT, p_part TEXT DEFAULT NULL) RETURNS VOID
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  PERFORM 1 FROM AmbSerialPoint WHERE Slot = hashtext(COALESCE(p_name, '') || chr(1) || COALESCE(p_part, '')) & 16383 FOR UPDATE;
END
$$;
CREATE OR REPLACE FUNCTION AmbSerializeShared(p_name TEXT, p_part TEXT DEFAULT NULL) RETURNS VOID
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  PERFORM 1 FROM AmbSerialPoint WHERE Slot = hashtext(COALESCE(p_name, '') || chr(1) || COALESCE(p_part, '')) & 16383 FOR SHARE;
END
$$;
REVOKE ALL ON FUNCTION AmbSerialize(TEXT, TEXT), AmbSerializeShared(TEXT, TEXT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbSerialize(TEXT, TEXT), AmbSerializeShared(TEXT, TEXT) TO amb_user, amb_definer;

-- An allocation's sums go onto its payment and invoice before the allocations' counter is
-- taken: every workstation's allocation waits on that one point until the commit, so it covers
-- the insert alone. The rows of the payment and the invoice are locked first, so the sums counted
-- before the insert are the sums after it.
CREATE OR REPLACE FUNCTION Ambaddlistpay(p_keybill INTEGER, p_keypay INTEGER, p_datepay TIMESTAMP, p_sumpay NUMERIC)
RETURNS INTEGER LANGUAGE plpgsql AS $$
DECLARE
  v_key INTEGER;
BEGIN
  PERFORM AmbLockPaysAndBills(ARRAY[p_keypay], ARRAY[p_keybill]);
  UPDATE pay p SET SumPay = COALESCE((SELECT SUM(l.SumPay) FROM listpay l WHERE l.KeyPay = p.keypay), 0) + COALESCE(p_sumpay, 0)
   WHERE p.keypay = p_keypay;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Платеж % не найден', p_keypay USING ERRCODE = 'UA001';
  END IF;
  UPDATE bill b SET SumPay = COALESCE((SELECT SUM(l.SumPay) FROM listpay l WHERE l.KeyBill = b.keybill), 0) + COALESCE(p_sumpay, 0)
   WHERE b.keybill = p_keybill;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Счет % не найден', p_keybill USING ERRCODE = 'UA001';
  END IF;
  -- The counter point of the record layer, in a statement of its own before the MAX.
  PERFORM AmbSerialize('amb counter listpay ');
  INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay)
  SELECT COALESCE(MAX(keylsp), 0) + 1, p_keybill, p_keypay, p_datepay, p_sumpay FROM listpay
  RETURNING keylsp INTO v_key;
  RETURN v_key;
END $$;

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

SELECT AmbServerRights();
