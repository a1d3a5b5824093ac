-- A notice's lines are written by the centre that sent it.
ALTER TABLE AmbNoticeLst ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS amb_notice_add ON AmbNoticeLst;
CREATE POLICY amb_notice_add ON AmbNoticeLst AS RESTRICTIVE FOR INSERT
  WITH CHECK (EXISTS (SELECT 1 FROM AmbNotice n WHERE n.ID = HdrCode AND AmbNoticeMine(n.SrcReg, n.DstReg, false, (SELECT AmbMyCentres()))));
DROP POLICY IF EXISTS amb_notice_change ON AmbNoticeLst;
CREATE POLICY amb_notice_change ON AmbNoticeLst AS RESTRICTIVE FOR UPDATE
  USING (EXISTS (SELECT 1 FROM AmbNotice n WHERE n.ID = HdrCode AND AmbNoticeMine(n.SrcReg, n.DstReg, false, (SELECT AmbMyCentres()))))
  WITH CHECK (EXISTS (SELECT 1 FROM AmbNotice n WHERE n.ID = HdrCode AND AmbNoticeMine(n.SrcReg, n.DstReg, false, (SELECT AmbMyCentres()))));
DROP POLICY IF EXISTS amb_notice_delete ON AmbNoticeLst;
CREATE POLICY amb_notice_delete ON AmbNoticeLst AS RESTRICTIVE FOR DELETE
  USING (EXISTS (SELECT 1 FROM AmbNotice n WHERE n.ID = HdrCode AND AmbNoticeMine(n.SrcReg, n.DstReg, false, (SELECT AmbMyCentres()))));
