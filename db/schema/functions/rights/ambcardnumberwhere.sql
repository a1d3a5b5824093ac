-- The cards among which a card number must be one of its kind: by responsible person, account,
-- workplace, budget, centre and chart where the numbering runs per register (a NULL leaves the
-- field out). Parameters $2 to $7 of the caller's statement hold the fields.
CREATE OR REPLACE FUNCTION AmbCardNumberWhere(p_emp INTEGER, p_account TEXT, p_place TEXT,
                                              p_bud INTEGER, p_reg INTEGER, p_plan TEXT) RETURNS TEXT
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  v_cond TEXT := 'OfcKey <> $1';
BEGIN
  -- Only the fields given go into the condition, so that the plan can use the register's index.
  IF p_emp IS NOT NULL THEN v_cond := v_cond || ' AND EmpCode = $2'; END IF;
  IF p_account IS NOT NULL THEN v_cond := v_cond || ' AND Account = $3'; END IF;
  IF p_place IS NOT NULL THEN v_cond := v_cond || ' AND Place = $4'; END IF;
  IF p_bud IS NOT NULL THEN v_cond := v_cond || ' AND BudCode = $5'; END IF;
  IF p_reg IS NOT NULL THEN v_cond := v_cond || ' AND Reg = $6'; END IF;
  IF p_plan IS NOT NULL THEN v_cond := v_cond || ' AND Plan_Id = $7'; END IF;
  RETURN v_cond;
END
$$;
REVOKE ALL ON FUNCTION AmbCardNumberWhere(INTEGER, TEXT, TEXT, INTEGER, INTEGER, TEXT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbCardNumberWhere(INTEGER, TEXT, TEXT, INTEGER, INTEGER, TEXT) TO amb_definer;
