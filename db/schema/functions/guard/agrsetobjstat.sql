-- The contract procedures the state operations call: the object bits of one object's rows in a
-- step, and the sums of a contract's objects in a step.

-- p_value is the new object state already in the object bits (0, 4, 8, 12).
CREATE OR REPLACE FUNCTION AgrSetObjStat(p_objkey INTEGER, p_hstcode INTEGER, p_value INTEGER)
RETURNS VOID
LANGUAGE plpgsql
AS $$
BEGIN
  UPDATE AgrObjSch SET SqnStat = (SqnStat & 51) | (COALESCE(p_value, 0) & 12)
   WHERE ObjCode = p_objkey AND COALESCE(HstCode, 0) = COALESCE(p_hstcode, 0);
  UPDATE AgrObjLst SET SqnStat = (SqnStat & 51) | (COALESCE(p_value, 0) & 12)
   WHERE ObjCode = p_objkey AND COALESCE(HstCode, 0) = COALESCE(p_hstcode, 0);
END
$$;
