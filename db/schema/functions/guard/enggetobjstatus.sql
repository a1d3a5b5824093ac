-- ---- States and history that reports and the operations window ask the database for ----

-- The state of an object at a date: ObjStat of its latest own row not after the date (latest
-- date, then highest key); 0 without one.
CREATE OR REPLACE FUNCTION EngGetObjStatus(p_obj INTEGER, p_date TIMESTAMP, OUT p_stat INTEGER)
  LANGUAGE sql STABLE AS $$
  SELECT COALESCE((SELECT h.ObjStat FROM EngHst h
                    WHERE h.ObjCode = p_obj AND COALESCE(h.CluCode, 0) = 0 AND h.HstDate <= p_date
                    ORDER BY h.HstDate DESC, h.HstKey DESC LIMIT 1), 0)
$$;
