-- A payment's link is cut only by a user who may change the payment's centre.
CREATE OR REPLACE FUNCTION AmbRemovePayLink(p_src_tbl VARCHAR, p_src_id UUID, p_pay INTEGER) RETURNS INTEGER
LANGUAGE sql SECURITY DEFINER SET search_path = public, pg_catalog, pg_temp AS $$
  WITH d AS (
    DELETE FROM AmbTablesLink
     WHERE upper(SrcTBL) = upper(p_src_tbl) AND SrcID = p_src_id AND upper(DstTBL) = 'PAY' AND DstCode = p_pay
       AND AmbCouAllowed((SELECT p.Reg FROM pay p WHERE p.keypay = p_pay))
    RETURNING 1)
  SELECT count(*)::INTEGER FROM d
$$;
REVOKE ALL ON FUNCTION AmbRemovePayLink(VARCHAR, UUID, INTEGER) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbRemovePayLink(VARCHAR, UUID, INTEGER) TO amb_user;
