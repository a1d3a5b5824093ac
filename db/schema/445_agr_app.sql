-- Applications of legal entities (kind 1) and individuals (kind 2): the record's own counter
-- column, and the registration numbers the server hands out.
ALTER TABLE AgrAPP ADD COLUMN IF NOT EXISTS i_key INTEGER NULL;

-- The last registration number given per kind. A number handed out is kept even when the
-- application is not saved, so two clerks registering at once never share one.
CREATE TABLE IF NOT EXISTS AgrAppRegNums (
  Kind        SMALLINT       NOT NULL PRIMARY KEY,
  LastNum     INTEGER        NOT NULL
);

-- The next registration number of a kind: above every number of that kind given or stored.
-- The date is the application's; numbers run on through the years.
CREATE OR REPLACE FUNCTION AgrAppNewRegNum(p_kind INTEGER, p_date TIMESTAMP)
  RETURNS TABLE (RegNum VARCHAR(20)) LANGUAGE plpgsql AS $$
DECLARE
  n INTEGER;
BEGIN
  PERFORM pg_advisory_xact_lock(hashtext('AgrAppNewRegNum'), COALESCE(p_kind, 0));
  SELECT COALESCE(MAX(trim(a.RegNum)::INTEGER), 0) INTO n
    FROM AgrAPP a
   WHERE a.Kind = p_kind AND a.RegNum ~ '^\s*[0-9]{1,9}\s*$';
  INSERT INTO AgrAppRegNums AS c (Kind, LastNum) VALUES (p_kind, n + 1)
    ON CONFLICT (Kind) DO UPDATE SET LastNum = GREATEST(c.LastNum, n) + 1
    RETURNING c.LastNum INTO n;
  RETURN QUERY SELECT n::TEXT::VARCHAR(20);
END $$;

GRANT SELECT, INSERT, UPDATE ON AgrAppRegNums TO amb_user;
