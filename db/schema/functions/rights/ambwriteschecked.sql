-- The writes of a line table pass the check of its document.
CREATE OR REPLACE FUNCTION AmbWritesChecked(p_table REGCLASS) RETURNS BOOLEAN
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM pg_trigger t WHERE t.tgrelid = p_table AND NOT t.tgisinternal
                    AND (t.tgname IN ('AmbCheckAdd', 'AmbCheckChange', 'AmbCheckDelete', 'AmbCheckSwitch')
                         OR t.tgname ~ '^AmbCheck(Lines[0-9]*|Statement)(Add|Change|Delete)$'))
      OR EXISTS (SELECT 1 FROM pg_policy p JOIN pg_class c ON c.oid = p.polrelid
                  WHERE p.polrelid = p_table AND c.relrowsecurity AND p.polcmd <> 'r'
                    AND (p.polqual IS NULL OR pg_get_expr(p.polqual, p.polrelid) <> 'true'
                         OR p.polwithcheck IS NULL OR pg_get_expr(p.polwithcheck, p.polrelid) <> 'true'));
$$;
