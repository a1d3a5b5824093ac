-- The action 'c:' followed by the changed columns (lower case, between commas) is a change whose
-- columns are known; a rule naming columns allows only such a change, within its columns. A
-- rule without a right allows what it names to everyone.
CREATE OR REPLACE FUNCTION AmbTableActionAllowed(p_table TEXT, p_action TEXT, p_value TEXT, p_usr INTEGER, p_grp INTEGER)
RETURNS BOOLEAN
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_action  TEXT := left(p_action, 1);
  v_columns TEXT[] := CASE WHEN p_action LIKE 'c:%' THEN string_to_array(NULLIF(substr(p_action, 3), ''), ',') END;
  v_rules   INTEGER;
  v_allow   BOOLEAN;
BEGIN
  IF p_action LIKE 'c:%' AND v_columns IS NULL THEN v_columns := '{}'; END IF;
  -- Only the rules that name the action count for it; a row no rule holds for is no
  -- window's to refuse.
  SELECT count(*), COALESCE(bool_or(r.RName IS NULL OR AmbRightAllows(r.RPath, r.RName, r.Level, r.Names, p_usr, p_grp))
                              FILTER (WHERE (r.Level IS NOT NULL OR r.Names IS NOT NULL)
                                        AND (r.OnlyColumns IS NULL OR v_columns <@ r.OnlyColumns)), false)
    INTO v_rules, v_allow
    FROM (SELECT m.RPath, m.RName, m.OnlyColumns,
                 CASE v_action WHEN 'a' THEN m.AddLevel WHEN 'd' THEN m.DeleteLevel ELSE m.ChangeLevel END AS Level,
                 CASE v_action WHEN 'a' THEN m.AddNames WHEN 'd' THEN m.DeleteNames ELSE m.ChangeNames END AS Names
            FROM AmbActionRightMap() m
           WHERE m.Tbl = lower(p_table)
             AND (m.RowColumn IS NULL OR (COALESCE(p_value, '') = m.RowValue) <> m.RowNot)) r;
  RETURN v_rules = 0 OR v_allow;
END
$$;
