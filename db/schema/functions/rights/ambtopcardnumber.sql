-- Card numbers (MFCard.OfcNum) of the cards but p_exclude; by responsible person, account,
-- workplace, budget, centre and chart where the numbering runs per register.
CREATE OR REPLACE FUNCTION AmbTopCardNumber(p_exclude INTEGER, p_emp INTEGER, p_account TEXT, p_place TEXT,
                                            p_bud INTEGER, p_reg INTEGER, p_plan TEXT) RETURNS INTEGER
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  v_cond TEXT := 'OfcKey <> $1';
  v_top INTEGER;
BEGIN
  -- Only the fields given go into the condition, so that the plan can use the register's index.
  IF p_emp IS NOT NULL THEN v_cond := v_cond || ' AND EmpCode = $2'; END IF;
  IF p_account IS NOT NULL THEN v_cond := v_cond || ' AND Account = $3'; END IF;
  IF p_place IS NOT NULL THEN v_cond := v_cond || ' AND Place = $4'; END IF;
  IF p_bud IS NOT NULL THEN v_cond := v_cond || ' AND BudCode = $5'; END IF;
  IF p_reg IS NOT NULL THEN v_cond := v_cond || ' AND Reg = $6'; END IF;
  IF p_plan IS NOT NULL THEN v_cond := v_cond || ' AND Plan_Id = $7'; END IF;
  EXECUTE 'SELECT max(OfcNum) FROM MFCard WHERE ' || v_cond
    INTO v_top USING p_exclude, p_emp, p_account, p_place, p_bud, p_reg, p_plan;
  RETURN v_top;
END
$$;
REVOKE ALL ON FUNCTION AmbTopCardNumber(INTEGER, INTEGER, TEXT, TEXT, INTEGER, INTEGER, TEXT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbTopCardNumber(INTEGER, INTEGER, TEXT, TEXT, INTEGER, INTEGER, TEXT) TO amb_user;
