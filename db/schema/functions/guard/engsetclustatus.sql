-- One operation on one key, only while its object is on guard and only after the latest row of
-- the object; a transition the key's state does not allow writes nothing. Answers the new row's
-- key, 0 when nothing was written.
CREATE OR REPLACE FUNCTION EngSetCluStatus(p_date TIMESTAMP, p_cau INTEGER, p_comm VARCHAR, p_oper INTEGER, p_clu INTEGER)
  RETURNS INTEGER LANGUAGE plpgsql AS $$
DECLARE
  v_obj INTEGER;
  v_last TIMESTAMP;
  v_objstat INTEGER;
  v_clustat INTEGER;
  v_key INTEGER;
BEGIN
  SELECT ObjCode INTO v_obj FROM EngObjClu WHERE CluKey = p_clu;
  IF v_obj IS NULL THEN
    RETURN 0;
  END IF;
  -- Operations on one object wait for each other.
  PERFORM 1 FROM EngObj WHERE ObjKey = v_obj FOR UPDATE;
  SELECT max(HstDate) INTO v_last FROM EngHst WHERE ObjCode = v_obj;
  IF v_last IS NOT NULL AND p_date < v_last THEN
    RETURN 0;
  END IF;
  v_objstat := EngGetObjStatus(v_obj, p_date) & 240;
  IF v_objstat <> 16 THEN
    RETURN 0;
  END IF;
  SELECT COALESCE(CluStat, 0) & 240 INTO v_clustat FROM EngHst
   WHERE CluCode = p_clu ORDER BY HstDate DESC, HstKey DESC LIMIT 1;
  v_clustat := COALESCE(v_clustat, 0);
  IF NOT ((v_clustat = 0 AND p_oper = 0) OR (v_clustat = 16 AND p_oper IN (2, 3))
          OR (v_clustat = 32 AND p_oper IN (1, 3))) THEN
    RETURN 0;
  END IF;
  INSERT INTO EngHst (ObjCode, CluCode, HstDate, CauCode, Comm, Oper, ObjStat, HstGrp)
  VALUES (v_obj, p_clu, p_date, p_cau, p_comm, p_oper, v_objstat, 0)
  RETURNING HstKey INTO v_key;
  RETURN v_key;
END $$;
