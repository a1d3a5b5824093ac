-- The contracts' main parameters are the settings windows', the administrators'. A clerk's first
-- start makes the one row while the table is empty, and his main window keeps the chosen budget
-- in it; nothing else of it is his.
ALTER TABLE AgrMainPars ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS amb_read ON AgrMainPars;
CREATE POLICY amb_read ON AgrMainPars FOR SELECT USING (true);
DROP POLICY IF EXISTS amb_first ON AgrMainPars;
CREATE POLICY amb_first ON AgrMainPars FOR INSERT WITH CHECK (AmbIsAdmin() OR NOT EXISTS (SELECT 1 FROM AgrMainPars));
DROP POLICY IF EXISTS amb_budget ON AgrMainPars;
CREATE POLICY amb_budget ON AgrMainPars FOR UPDATE USING (true) WITH CHECK (true);
DROP POLICY IF EXISTS amb_admin ON AgrMainPars;
CREATE POLICY amb_admin ON AgrMainPars FOR DELETE USING (AmbIsAdmin());
REVOKE UPDATE, DELETE, TRUNCATE ON AgrMainPars FROM PUBLIC, amb_user;
GRANT SELECT, INSERT ON AgrMainPars TO amb_user;
GRANT UPDATE (BudCode) ON AgrMainPars TO amb_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON AgrMainPars TO amb_admin;
