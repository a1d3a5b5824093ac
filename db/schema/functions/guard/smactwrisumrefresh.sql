-- The written-off sum of an act: the stock documents link their lines to the act's material
-- lines through StorLsnJoin, and no statement of the programs writes SmHdr.WriSum, so the
-- database keeps it: the linked quantities times the act line's price, to kopecks.
CREATE OR REPLACE FUNCTION SmActWriSumRefresh(p_act INTEGER) RETURNS VOID
LANGUAGE plpgsql AS $$
BEGIN
  IF p_act IS NULL THEN
    RETURN;
  END IF;
  UPDATE SmHdr h
     SET WriSum = COALESCE((SELECT round(SUM(COALESCE(j.Cnt, 0) * COALESCE(l.Cost, 0)), 2)
                              FROM SmLsn l
                              JOIN StorLsnJoin j ON j.SrcId = l.LsnKey AND lower(j.SrcTbl) = 'smlsn'
                             WHERE l.HdrCode = p_act), 0)
   WHERE h.HdrKey = p_act AND h.DocKind = 2;
END;
$$;
