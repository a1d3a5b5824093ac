-- The log of bills sent to the state payments system: added by the export under its right,
-- never changed or deleted by a clerk.
DROP TRIGGER IF EXISTS "AmbCheckSwitch" ON BilGisGmp;
CREATE TRIGGER "AmbCheckSwitch" BEFORE INSERT OR UPDATE OR DELETE ON BilGisGmp
  FOR EACH ROW EXECUTE FUNCTION AmbCheckSwitch('Инвойсы', 'Импорт в ГИС ГМП');
REVOKE UPDATE, DELETE, TRUNCATE ON BilGisGmp FROM PUBLIC, amb_user;
GRANT SELECT, INSERT ON BilGisGmp TO amb_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON BilGisGmp TO amb_admin;
