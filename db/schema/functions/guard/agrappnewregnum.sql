-- The next registration number of a kind: above every number of that kind given or stored.
-- The date is the application's; numbers run on through the years. The counters are written
-- here alone, for whoever may add an application.
CREATE OR REPLACE FUNCTION public.agrappnewregnum(p_kind integer, p_date timestamp without time zone)
 RETURNS TABLE(regnum character varying)
 LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
AS $function$
DECLARE
  n INTEGER;
BEGIN
  IF NOT (AmbIsAdmin() OR AmbRightAllows('Справочники', 'Заявления', 2, NULL, AmbUserCode(), AmbUserGroupCode())) THEN
    RAISE EXCEPTION 'Нет доступа!' USING ERRCODE = 'insufficient_privilege',
      DETAIL = 'permission denied: a registration number needs the right to add applications';
  END IF;
  PERFORM AmbSerialize('AgrAppNewRegNum', COALESCE(p_kind, 0)::text);
  SELECT COALESCE(MAX(trim(a.RegNum)::INTEGER), 0) INTO n
    FROM AgrAPP a
   WHERE a.Kind = p_kind AND a.RegNum ~ '^\s*[0-9]{1,9}\s*$';
  INSERT INTO AgrAppRegNums AS c (Kind, LastNum) VALUES (p_kind, n + 1)
    ON CONFLICT (Kind) DO UPDATE SET LastNum = GREATEST(c.LastNum, n) + 1
    RETURNING c.LastNum INTO n;
  RETURN QUERY SELECT n::TEXT::VARCHAR(20);
END $function$;
REVOKE ALL ON FUNCTION agrappnewregnum(integer, timestamp without time zone) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION agrappnewregnum(integer, timestamp without time zone) TO amb_user;
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON AgrAppRegNums FROM PUBLIC, amb_user;
GRANT SELECT ON AgrAppRegNums TO amb_user;
GRANT SELECT, INSERT, UPDATE ON AgrAppRegNums TO amb_definer;
GRANT SELECT, INSERT, UPDATE, DELETE ON AgrAppRegNums TO amb_admin;
