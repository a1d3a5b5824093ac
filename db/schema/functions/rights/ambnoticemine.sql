-- Whether a notice is the session's (p_centres: its centres, NULL for every centre): one its
-- centres sent, or, with p_received, one sent to them; a notice naming no centre is anyone's.
-- The sender keeps the notice and its lines; the receiver adds his own entries to it.
CREATE OR REPLACE FUNCTION AmbNoticeMine(p_src INTEGER, p_dst INTEGER, p_received BOOLEAN, p_centres INTEGER[]) RETURNS BOOLEAN
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT p_centres IS NULL OR COALESCE(p_src, 0) = 0 AND (NOT p_received OR COALESCE(p_dst, 0) = 0)
      OR p_src = ANY (p_centres) OR (p_received AND p_dst = ANY (p_centres));
$$;
