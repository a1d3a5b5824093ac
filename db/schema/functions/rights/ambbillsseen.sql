-- Whether the session sees every bill of the keys (0 and NULL name none): what bill's own read
-- policy shows it, so it runs as its caller.
CREATE OR REPLACE FUNCTION AmbBillsSeen(p_keys INTEGER[]) RETURNS BOOLEAN
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT NOT EXISTS (SELECT 1 FROM unnest(p_keys) k
                      WHERE COALESCE(k, 0) <> 0 AND NOT EXISTS (SELECT 1 FROM bill b WHERE b.keybill = k));
$$;
