-- Inventory numbers (MFCard.InvNum) of the centre p_reg, of every centre for NULL: the largest
-- that is a plain whole number below 2147483647. The text is cast only where the pattern has
-- matched: the server may test the conditions of a WHERE in any order.
CREATE OR REPLACE FUNCTION AmbTopInventoryNumber(p_reg INTEGER) RETURNS INTEGER
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
  SELECT max(v)::int
    FROM (SELECT CASE WHEN InvNum ~ '^ *[0-9]{1,10} *$' THEN CAST(trim(InvNum) AS NUMERIC) END AS v
            FROM MFCard WHERE p_reg IS NULL OR Reg = p_reg) c
   WHERE v < 2147483647
$$;
REVOKE ALL ON FUNCTION AmbTopInventoryNumber(INTEGER) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbTopInventoryNumber(INTEGER) TO amb_user;
