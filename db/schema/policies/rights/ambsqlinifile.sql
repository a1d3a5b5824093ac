DROP POLICY IF EXISTS amb_read ON AmbSqlIniFile;
CREATE POLICY amb_read ON AmbSqlIniFile FOR SELECT USING (true);
DROP POLICY IF EXISTS amb_own ON AmbSqlIniFile;
CREATE POLICY amb_own ON AmbSqlIniFile FOR ALL
  USING (AmbIsAdmin() OR (Kind = 0 AND Owner = session_user::text) OR (Kind = 2 AND AmbIniOwnFile(FileId)))
  WITH CHECK ((AmbIsAdmin() OR (Kind = 0 AND Owner = session_user::text) OR (Kind = 2 AND AmbIniOwnFile(FileId)))
              AND NOT (Kind = 2 AND AmbIniLocalOnly(Section, Ident))
              AND NOT (Kind = 2 AND COALESCE(FileId, 0) = 0 AND NOT AmbIniSharedSection(Section)));

-- Stored keys the policy refuses now (a workstation's own, or outside the shared sections) go.
DELETE FROM AmbSqlIniFile
 WHERE Kind = 2 AND (AmbIniLocalOnly(Section, Ident) OR (COALESCE(FileId, 0) = 0 AND NOT AmbIniSharedSection(Section)));
