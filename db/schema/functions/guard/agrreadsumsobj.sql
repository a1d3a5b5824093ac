CREATE OR REPLACE FUNCTION AgrReadSumsObj(p_agrcode INTEGER, p_hstcode INTEGER,
                                          OUT LstSum NUMERIC(19,4), OUT TimeSum NUMERIC(19,4), OUT PlnSum NUMERIC(19,4))
LANGUAGE sql STABLE
AS $$
  SELECT COALESCE(sum(s.LstSum), 0)::NUMERIC(19,4), COALESCE(sum(s.TimeSum), 0)::NUMERIC(19,4),
         COALESCE(sum(s.PlnSum), 0)::NUMERIC(19,4)
    FROM AgrObjSch s
   WHERE s.AgrCode = p_agrcode AND COALESCE(s.HstCode, 0) = COALESCE(p_hstcode, 0);
$$;
