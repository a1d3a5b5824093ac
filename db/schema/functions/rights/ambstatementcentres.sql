-- A statement is changed and removed only by those who may change every centre of its lines.
CREATE OR REPLACE FUNCTION AmbStatementCentres(p_code INTEGER) RETURNS INTEGER[]
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
  SELECT array_agg(DISTINCT d.RegCode) FILTER (WHERE COALESCE(d.RegCode, 0) <> 0) FROM BANKDORDER d WHERE d.HCode = p_code;
$$;
REVOKE ALL ON FUNCTION AmbStatementCentres(INTEGER) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbStatementCentres(INTEGER) TO amb_user;
