DROP POLICY IF EXISTS amb_own ON AmbMessages;
CREATE POLICY amb_own ON AmbMessages FOR ALL
  USING (AmbIsAdmin() OR UserID = AmbUserCode() OR Sender = AmbUserCode())
  WITH CHECK (AmbIsAdmin() OR UserID = AmbUserCode() OR Sender = AmbUserCode());
