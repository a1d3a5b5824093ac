-- A bank statement, or a day of treasury documents, is changed and removed only by those who may
-- change every centre of its lines. A day is shared by every centre whose documents it holds:
-- the import's recount and the notices' mark of a day (with the stamp of who wrote it) are
-- everyone's.
CREATE OR REPLACE FUNCTION AmbCheckStatement() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v_cous INTEGER[];
BEGIN
  IF pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN RETURN NULL; END IF;
  IF TG_TABLE_NAME = 'ambsedhdr' THEN
    IF TG_OP = 'UPDATE' THEN
      SELECT array_agg(DISTINCT c) INTO v_cous FROM amb_old o CROSS JOIN LATERAL unnest(AmbSedDayCentres(o.ID)) c
       WHERE NOT EXISTS (SELECT 1 FROM amb_new n WHERE n.ID = o.ID
                            AND to_jsonb(n) - '{cnt,isuved,username,userid,chgdate}'::text[]
                              = to_jsonb(o) - '{cnt,isuved,username,userid,chgdate}'::text[]);
    ELSE
      SELECT array_agg(DISTINCT c) INTO v_cous FROM amb_old o CROSS JOIN LATERAL unnest(AmbSedDayCentres(o.ID)) c;
    END IF;
  ELSE
    SELECT array_agg(DISTINCT c) INTO v_cous FROM amb_old o CROSS JOIN LATERAL unnest(AmbStatementCentres(o.Code)) c;
  END IF;
  IF v_cous IS NOT NULL AND AmbCheckedWrite(TG_TABLE_NAME, 'c', v_cous, false, ARRAY[NULL::TEXT]) IS NOT NULL THEN
    RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
      DETAIL = 'permission denied: the document holds lines of centres not yours to change';
  END IF;
  RETURN NULL;
END
$$;
