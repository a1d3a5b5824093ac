DROP POLICY IF EXISTS amb_read ON PlMessages;
CREATE POLICY amb_read ON PlMessages FOR SELECT USING (AmbPlMessageMine(SrcUsrCode, DstUsrCode, DstCodes));
DROP POLICY IF EXISTS amb_send ON PlMessages;
CREATE POLICY amb_send ON PlMessages FOR INSERT WITH CHECK (AmbIsAdmin() OR SrcUsrCode = AmbUserCode());
DROP POLICY IF EXISTS amb_change ON PlMessages;
CREATE POLICY amb_change ON PlMessages FOR UPDATE USING (AmbPlMessageMine(SrcUsrCode, DstUsrCode, DstCodes))
  WITH CHECK (AmbPlMessageMine(SrcUsrCode, DstUsrCode, DstCodes));
DROP POLICY IF EXISTS amb_delete ON PlMessages;
CREATE POLICY amb_delete ON PlMessages FOR DELETE USING (AmbPlMessageMine(SrcUsrCode, DstUsrCode, DstCodes));
