-- Two cartridges of the workplace's issue written off act 1-А's second material line, so that
-- the write-off journal shows a tie.
INSERT INTO StorLsnJoin (DocCode, LsnCode, SrcTbl, HSrcId, SrcId, Cnt)
SELECT l.DocCode, l.KeyLsn, 'smlsn', 2, 2, 2
  FROM storlsn l JOIN stordoc d ON d.KeyDoc = l.DocCode
 WHERE d.Place = '36' AND d.DefCode = 2
   AND EXISTS (SELECT 1 FROM SmLsn WHERE LsnKey = 2 AND HdrCode = 2)
   AND NOT EXISTS (SELECT 1 FROM StorLsnJoin j WHERE j.LsnCode = l.KeyLsn AND lower(j.SrcTbl) = 'smlsn');
