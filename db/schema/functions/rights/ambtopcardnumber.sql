-- Card numbers (MFCard.OfcNum) of the cards but p_exclude; by responsible person, account,
-- workplace, budget, centre and chart where the numbering runs per register.
CREATE OR REPLACE FUNCTION AmbTopCardNumber(p_exclude INTEGER, p_emp INTEGER, p_account TEXT, p_place TEXT,
                                            p_bud INTEGER, p_reg INTEGER, p_plan TEXT) RETURNS INTEGER
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  v_top INTEGER;
BEGIN
  EXECUTE 'SELECT max(OfcNum) FROM MFCard WHERE ' || AmbCardNumberWhere(p_emp, p_account, p_place, p_bud, p_reg, p_plan)
    INTO v_top USING p_exclude, p_emp, p_account, p_place, p_bud, p_reg, p_plan;
  RETURN v_top;
END
$$;
REVOKE ALL ON FUNCTION AmbTopCardNumber(INTEGER, INTEGER, TEXT, TEXT, INTEGER, INTEGER, TEXT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbTopCardNumber(INTEGER, INTEGER, TEXT, TEXT, INTEGER, INTEGER, TEXT) TO amb_user;
