-- A document another session holds locked (AmbLockDoc) keeps its lines too: no line of it is
-- added, changed or removed by another login, as the document itself is not changed. Both checks
-- ask one function who holds a document, in the programs' words.

-- The programs' words for the holder of one of the documents of a table another login holds
-- locked in a live session; none when no other holds one.
CREATE OR REPLACE FUNCTION AmbDocumentHolder(p_table TEXT, p_keys TEXT[]) RETURNS TEXT
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT format('Запись заблокирована %s(%s %s)', to_char(l.LockDate, 'DD.MM.YY HH24:MI '), l.UsrID, l.ArmID)
    FROM AmbLocks l
   WHERE lower(l.TblId) = lower(p_table) AND l.LoginName <> session_user::text
     AND lower(l.DocID) IN (SELECT lower(k) FROM unnest(p_keys) k)
     AND AmbSessionAlive(l.SPID, l.LoginTime)
   LIMIT 1;
$$;
