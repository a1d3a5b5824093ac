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

-- The act of a link: its line's header, else the header the link names.
CREATE OR REPLACE FUNCTION SmActOfLink(p_src INTEGER, p_hsrc INTEGER) RETURNS INTEGER
LANGUAGE sql STABLE AS $$
  SELECT COALESCE((SELECT HdrCode FROM SmLsn WHERE LsnKey = p_src), p_hsrc);
$$;

CREATE OR REPLACE FUNCTION StorLsnJoinWriSum() RETURNS TRIGGER
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP IN ('UPDATE', 'DELETE') AND lower(COALESCE(OLD.SrcTbl, '')) = 'smlsn' THEN
    PERFORM SmActWriSumRefresh(SmActOfLink(OLD.SrcId, OLD.HSrcId));
  END IF;
  IF TG_OP IN ('INSERT', 'UPDATE') AND lower(COALESCE(NEW.SrcTbl, '')) = 'smlsn' THEN
    PERFORM SmActWriSumRefresh(SmActOfLink(NEW.SrcId, NEW.HSrcId));
  END IF;
  RETURN NULL;
END;
$$;

DROP TRIGGER IF EXISTS storlsnjoin_wrisum ON StorLsnJoin;
CREATE TRIGGER storlsnjoin_wrisum AFTER INSERT OR UPDATE OR DELETE ON StorLsnJoin
  FOR EACH ROW EXECUTE FUNCTION StorLsnJoinWriSum();

CREATE INDEX IF NOT EXISTS storlsnjoin_srcid ON StorLsnJoin (SrcId);
-- The journals read their first screen in the order of their default sort.
CREATE INDEX IF NOT EXISTS smhdr_kind_regnum ON SmHdr (DocKind, RegNum, RegDate);
