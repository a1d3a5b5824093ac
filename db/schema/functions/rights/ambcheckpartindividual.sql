CREATE OR REPLACE FUNCTION AmbCheckPartIndividual() RETURNS trigger
LANGUAGE plpgsql SET search_path = public, pg_catalog, pg_temp AS $$
DECLARE
  v_hidden TEXT;
BEGIN
  IF pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN RETURN NULL; END IF;
  IF TG_OP = 'UPDATE' THEN
    SELECT n.CodePay INTO v_hidden FROM amb_new n
     WHERE n.SprPay = 2 AND n.CodePay IS NOT NULL
       AND NOT EXISTS (SELECT 1 FROM amb_old o WHERE o.ID = n.ID AND o.SprPay = 2 AND o.CodePay = n.CodePay)
       AND NOT EXISTS (SELECT 1 FROM Flat f WHERE f.KeyCnt = AmbPartIndividual(n.CodePay))
     LIMIT 1;
  ELSE
    SELECT n.CodePay INTO v_hidden FROM amb_new n
     WHERE n.SprPay = 2 AND n.CodePay IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Flat f WHERE f.KeyCnt = AmbPartIndividual(n.CodePay))
     LIMIT 1;
  END IF;
  IF v_hidden IS NOT NULL THEN
    RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
      DETAIL = 'permission denied: the individual of the part is not one the session sees';
  END IF;
  RETURN NULL;
END
$$;
