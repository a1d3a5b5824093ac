-- The act of a link: its line's header, else the header the link names.
CREATE OR REPLACE FUNCTION SmActOfLink(p_src INTEGER, p_hsrc INTEGER) RETURNS INTEGER
LANGUAGE sql STABLE AS $$
  SELECT COALESCE((SELECT HdrCode FROM SmLsn WHERE LsnKey = p_src), p_hsrc);
$$;
