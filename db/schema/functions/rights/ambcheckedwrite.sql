CREATE OR REPLACE FUNCTION AmbCheckedWrite(p_table TEXT, p_action TEXT, p_cous INTEGER[], p_rules BOOLEAN, p_values TEXT[])
RETURNS TEXT
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  IF pg_trigger_depth() = 0 THEN
    RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
      DETAIL = 'permission denied: the write checks are asked by the writes only';
  END IF;
  RETURN AmbCheckedWriteNow(p_table, p_action, p_cous, p_rules, p_values);
END
$$;
REVOKE ALL ON FUNCTION AmbCheckedWrite(TEXT, TEXT, INTEGER[], BOOLEAN, TEXT[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbCheckedWrite(TEXT, TEXT, INTEGER[], BOOLEAN, TEXT[]) TO amb_user;
