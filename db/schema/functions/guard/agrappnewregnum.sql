-- The next registration number of a kind: above every number of that kind given or stored.
-- The date is the application's; numbers run on through the years.
CREATE OR REPLACE FUNCTION public.agrappnewregnum(p_kind integer, p_date timestamp without time zone)
 RETURNS TABLE(regnum character varying)
 LANGUAGE plpgsql
AS $function$
DECLARE
  n INTEGER;
BEGIN
  PERFORM AmbSerialize('AgrAppNewRegNum', COALESCE(p_kind, 0)::text);
  SELECT COALESCE(MAX(trim(a.RegNum)::INTEGER), 0) INTO n
    FROM AgrAPP a
   WHERE a.Kind = p_kind AND a.RegNum ~ '^\s*[0-9]{1,9}\s*$';
  INSERT INTO AgrAppRegNums AS c (Kind, LastNum) VALUES (p_kind, n + 1)
    ON CONFLICT (Kind) DO UPDATE SET LastNum = GREATEST(c.LastNum, n) + 1
    RETURNING c.LastNum INTO n;
  RETURN QUERY SELECT n::TEXT::VARCHAR(20);
END $function$;
