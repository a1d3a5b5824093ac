-- The objects' export marks are written by the export alone, under its right. The right is the
-- user's, not a row's: asked once a statement, since a first export writes hundreds of
-- thousands of marks in a few statements.
DROP TRIGGER IF EXISTS "AmbCheckSwitch" ON AgrExpRec;
CREATE TRIGGER "AmbCheckSwitch" BEFORE INSERT OR UPDATE OR DELETE ON AgrExpRec
  FOR EACH STATEMENT EXECUTE FUNCTION AmbCheckSwitch('Техническая', 'Экспорт тех.объектов');
