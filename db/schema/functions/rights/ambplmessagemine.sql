-- A mail-like message is the sender's and its recipients'; the sender is the session's user.
CREATE OR REPLACE FUNCTION AmbPlMessageMine(p_src INTEGER, p_dst INTEGER, p_dsts TEXT) RETURNS BOOLEAN
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT AmbIsAdmin() OR p_src = AmbUserCode() OR p_dst = AmbUserCode()
      OR strpos(',' || replace(COALESCE(p_dsts, ''), ' ', '') || ',', ',' || AmbUserCode()::text || ',') > 0;
$$;
