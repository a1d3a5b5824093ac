-- Whether a row hanging on notice p_hdr (a line, or a receiver's entry when p_received) is the
-- session's to write: its notice is, as AmbNoticeMine says.
CREATE OR REPLACE FUNCTION AmbNoticeLineMine(p_hdr INTEGER, p_received BOOLEAN) RETURNS BOOLEAN
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM AmbNotice n WHERE n.ID = p_hdr AND AmbNoticeMine(n.SrcReg, n.DstReg, p_received, (SELECT AmbMyCentres())));
$$;
