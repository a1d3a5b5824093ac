-- A notice's receivers' entries are written by the centres that sent or received it.
ALTER TABLE AmbNoticeDst ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS amb_notice_add ON AmbNoticeDst;
CREATE POLICY amb_notice_add ON AmbNoticeDst AS RESTRICTIVE FOR INSERT
  WITH CHECK (AmbNoticeLineMine(HdrCode, true));
DROP POLICY IF EXISTS amb_notice_change ON AmbNoticeDst;
CREATE POLICY amb_notice_change ON AmbNoticeDst AS RESTRICTIVE FOR UPDATE
  USING (AmbNoticeLineMine(HdrCode, true))
  WITH CHECK (AmbNoticeLineMine(HdrCode, true));
DROP POLICY IF EXISTS amb_notice_delete ON AmbNoticeDst;
CREATE POLICY amb_notice_delete ON AmbNoticeDst AS RESTRICTIVE FOR DELETE
  USING (AmbNoticeLineMine(HdrCode, true));
