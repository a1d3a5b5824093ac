-- The equipment signing in force at a date: the latest header not after it.
CREATE OR REPLACE FUNCTION EngGetObjHstPrevDate(p_obj INTEGER, p_date TIMESTAMP, OUT p_hstdate TIMESTAMP, OUT p_hstkey INTEGER)
  LANGUAGE sql STABLE AS $$
  SELECT h.HstDate, h.HstKey FROM EngObjHst h
   WHERE h.ObjCode = p_obj AND h.GrpCode = h.HstKey AND h.HstDate <= p_date
   ORDER BY h.HstDate DESC, h.HstKey DESC LIMIT 1
$$;
