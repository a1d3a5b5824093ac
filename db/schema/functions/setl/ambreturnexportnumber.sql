-- Gives an export's number back when no other export took one since (the first of the day
-- leaves the day unstarted).
CREATE OR REPLACE FUNCTION AmbReturnExportNumber(p_number INTEGER) RETURNS VOID
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
  UPDATE flConfig SET
    CbOutDate = CASE WHEN p_number = 0 THEN NULL ELSE LOCALTIMESTAMP END,
    CbOutNn = CASE WHEN p_number = 0 THEN CbOutNn ELSE p_number - 1 END
   WHERE Id = (SELECT min(Id) FROM flConfig) AND CbOutDate IS NOT NULL AND COALESCE(CbOutNn, 0) = p_number;
$$;
REVOKE ALL ON FUNCTION AmbReturnExportNumber(INTEGER) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbReturnExportNumber(INTEGER) TO amb_user;
