CREATE OR REPLACE FUNCTION AmbCheckStatement() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v_cous INTEGER[];
BEGIN
  IF pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN RETURN NULL; END IF;
  SELECT array_agg(DISTINCT c) INTO v_cous FROM amb_old o CROSS JOIN LATERAL unnest(AmbStatementCentres(o.Code)) c;
  IF AmbCheckedWrite('bankhorder', 'c', v_cous, false, ARRAY[NULL::TEXT]) IS NOT NULL THEN
    RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
      DETAIL = 'permission denied: the statement holds lines of centres not yours to change';
  END IF;
  RETURN NULL;
END
$$;
