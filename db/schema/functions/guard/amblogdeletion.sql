-- TG_ARGV: the key column and the table's name as the office knows it.
CREATE OR REPLACE FUNCTION AmbLogDeletion() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO AmbDelRec (RecId, TableId) VALUES ((to_jsonb(OLD) ->> TG_ARGV[0])::integer, TG_ARGV[1]);
  RETURN OLD;
END $$;
