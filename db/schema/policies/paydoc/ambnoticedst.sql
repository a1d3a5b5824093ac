-- A notice's receivers' entries are written by the centres that sent or received it.
ALTER TABLE AmbNoticeDst ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS amb_notice_add ON AmbNoticeDst;
CREATE POLICY amb_notice_add ON AmbNoticeDst AS RESTRICTIVE FOR INSERT
  WITH CHECK (EXISTS (SELECT 1 FROM AmbNotice n WHERE n.ID = HdrCode AND AmbNoticeMine(n.SrcReg, n.DstReg, true, (SELECT AmbMyCentres()))));
DROP POLICY IF EXISTS amb_notice_change ON AmbNoticeDst;
CREATE POLICY amb_notice_change ON AmbNoticeDst AS RESTRICTIVE FOR UPDATE
  USING (EXISTS (SELECT 1 FROM AmbNotice n WHERE n.ID = HdrCode AND AmbNoticeMine(n.SrcReg, n.DstReg, true, (SELECT AmbMyCentres()))))
  WITH CHECK (EXISTS (SELECT 1 FROM AmbNotice n WHERE n.ID = HdrCode AND AmbNoticeMine(n.SrcReg, n.DstReg, true, (SELECT AmbMyCentres()))));
DROP POLICY IF EXISTS amb_notice_delete ON AmbNoticeDst;
CREATE POLICY amb_notice_delete ON AmbNoticeDst AS RESTRICTIVE FOR DELETE
  USING (EXISTS (SELECT 1 FROM AmbNotice n WHERE n.ID = HdrCode AND AmbNoticeMine(n.SrcReg, n.DstReg, true, (SELECT AmbMyCentres()))));
