-- The objects' export marks are written by the export alone, under its right.
DROP TRIGGER IF EXISTS "AmbCheckSwitch" ON AgrExpRec;
CREATE TRIGGER "AmbCheckSwitch" BEFORE INSERT OR UPDATE OR DELETE ON AgrExpRec
  FOR EACH ROW EXECUTE FUNCTION AmbCheckSwitch('Техническая', 'Экспорт тех.объектов');
