-- Another card than p_exclude holds card number p_number among the cards its numbering runs over
-- (AmbCardNumberWhere), of every centre.
CREATE OR REPLACE FUNCTION AmbCardNumberTaken(p_number INTEGER, p_exclude INTEGER, p_emp INTEGER, p_account TEXT, p_place TEXT,
                                              p_bud INTEGER, p_reg INTEGER, p_plan TEXT) RETURNS BOOLEAN
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  v_taken BOOLEAN;
BEGIN
  EXECUTE 'SELECT EXISTS (SELECT 1 FROM MFCard WHERE OfcNum = $8 AND ' || AmbCardNumberWhere(p_emp, p_account, p_place, p_bud, p_reg, p_plan) || ')'
    INTO v_taken USING p_exclude, p_emp, p_account, p_place, p_bud, p_reg, p_plan, p_number;
  RETURN v_taken;
END
$$;
REVOKE ALL ON FUNCTION AmbCardNumberTaken(INTEGER, INTEGER, INTEGER, TEXT, TEXT, INTEGER, INTEGER, TEXT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbCardNumberTaken(INTEGER, INTEGER, INTEGER, TEXT, TEXT, INTEGER, INTEGER, TEXT) TO amb_user;
