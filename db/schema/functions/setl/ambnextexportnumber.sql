-- The day's number of the next registry export: 0 for the first export of the server's day, then
-- 1, 2… The exchange's settings are the administrators'; the counter is moved here alone, so a
-- clerk's export moves it by one and sets nothing else.
CREATE OR REPLACE FUNCTION AmbNextExportNumber() RETURNS INTEGER
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  v_number INTEGER;
BEGIN
  -- The first export of a database makes the row; the row lock of the update orders the rest.
  PERFORM AmbSerialize('flConfig.CbOutNn');
  INSERT INTO flConfig (CbOutDate, CbOutNn) SELECT LOCALTIMESTAMP, -1 WHERE NOT EXISTS (SELECT 1 FROM flConfig);
  UPDATE flConfig SET
    CbOutNn = CASE WHEN CbOutDate IS NOT NULL AND CbOutDate::date = LOCALTIMESTAMP::date THEN COALESCE(CbOutNn, 0) + 1 ELSE 0 END,
    CbOutDate = CASE WHEN CbOutDate IS NOT NULL AND CbOutDate::date = LOCALTIMESTAMP::date THEN CbOutDate ELSE LOCALTIMESTAMP END
   WHERE Id = (SELECT min(Id) FROM flConfig)
  RETURNING CbOutNn INTO v_number;
  RETURN v_number;
END
$$;
REVOKE ALL ON FUNCTION AmbNextExportNumber() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbNextExportNumber() TO amb_user;
