CREATE INDEX IF NOT EXISTS storlsnjoin_srcid ON StorLsnJoin (SrcId);
-- The journals read their first screen in the order of their default sort.
CREATE INDEX IF NOT EXISTS smhdr_kind_regnum ON SmHdr (DocKind, RegNum, RegDate);
