-- A notice is written by the centre that sent it. (Every centre reads the notices: the keys of
-- new ones are drawn from every notice.)
ALTER TABLE AmbNotice ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS amb_open ON AmbNotice;
CREATE POLICY amb_open ON AmbNotice FOR ALL USING (true) WITH CHECK (true);
DROP POLICY IF EXISTS amb_notice_add ON AmbNotice;
CREATE POLICY amb_notice_add ON AmbNotice AS RESTRICTIVE FOR INSERT
  WITH CHECK (AmbNoticeMine(SrcReg, DstReg, false, (SELECT AmbMyCentres())));
DROP POLICY IF EXISTS amb_notice_change ON AmbNotice;
CREATE POLICY amb_notice_change ON AmbNotice AS RESTRICTIVE FOR UPDATE
  USING (AmbNoticeMine(SrcReg, DstReg, false, (SELECT AmbMyCentres())))
  WITH CHECK (AmbNoticeMine(SrcReg, DstReg, false, (SELECT AmbMyCentres())));
DROP POLICY IF EXISTS amb_notice_delete ON AmbNotice;
CREATE POLICY amb_notice_delete ON AmbNotice AS RESTRICTIVE FOR DELETE
  USING (AmbNoticeMine(SrcReg, DstReg, false, (SELECT AmbMyCentres())));
