-- Undoes a state row: the row and the key rows its object operation wrote; the states before
-- it are in force again. Answers the number of rows removed.
CREATE OR REPLACE FUNCTION EngResetStatus(p_hstkey INTEGER) RETURNS INTEGER LANGUAGE plpgsql AS $$
DECLARE
  v_obj INTEGER;
  v_count INTEGER;
BEGIN
  SELECT ObjCode INTO v_obj FROM EngHst WHERE HstKey = p_hstkey;
  IF v_obj IS NULL THEN
    RETURN 0;
  END IF;
  PERFORM 1 FROM EngObj WHERE ObjKey = v_obj FOR UPDATE;
  DELETE FROM EngHst WHERE HstKey = p_hstkey OR (HstGrp = p_hstkey AND ObjCode = v_obj);
  GET DIAGNOSTICS v_count = ROW_COUNT;
  RETURN v_count;
END $$;
