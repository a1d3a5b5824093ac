-- The fitter of an object at a date: its latest fitter row begun by then and not ended before.
CREATE OR REPLACE FUNCTION EngGetMnt(p_obj INTEGER, p_date TIMESTAMP, OUT p_begdate TIMESTAMP, OUT p_mntcode INTEGER)
  LANGUAGE sql STABLE AS $$
  SELECT p.BegDate, p.EmpCode FROM EngObjPrs p
   WHERE p.ObjCode = p_obj AND p.GrpCode = 1
     AND (p.BegDate IS NULL OR p.BegDate <= p_date)
     AND (p.EndDate IS NULL OR p.EndDate >= p_date)
   ORDER BY p.BegDate DESC NULLS LAST, p.PrsKey DESC LIMIT 1
$$;
