-- A notice's lines are written by the centre that sent it.
ALTER TABLE AmbNoticeLst ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS amb_notice_add ON AmbNoticeLst;
CREATE POLICY amb_notice_add ON AmbNoticeLst AS RESTRICTIVE FOR INSERT
  WITH CHECK (AmbNoticeLineMine(HdrCode, false));
DROP POLICY IF EXISTS amb_notice_change ON AmbNoticeLst;
CREATE POLICY amb_notice_change ON AmbNoticeLst AS RESTRICTIVE FOR UPDATE
  USING (AmbNoticeLineMine(HdrCode, false))
  WITH CHECK (AmbNoticeLineMine(HdrCode, false));
DROP POLICY IF EXISTS amb_notice_delete ON AmbNoticeLst;
CREATE POLICY amb_notice_delete ON AmbNoticeLst AS RESTRICTIVE FOR DELETE
  USING (AmbNoticeLineMine(HdrCode, false));
