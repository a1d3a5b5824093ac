DROP POLICY IF EXISTS amb_read ON AmbMessageWait;
CREATE POLICY amb_read ON AmbMessageWait FOR SELECT USING (true);
DROP POLICY IF EXISTS amb_own ON AmbMessageWait;
CREATE POLICY amb_own ON AmbMessageWait FOR ALL
  USING (AmbIsAdmin() OR UserID = AmbUserCode()) WITH CHECK (AmbIsAdmin() OR UserID = AmbUserCode());
