-- The centres of a treasury day are those of its documents.
CREATE OR REPLACE FUNCTION AmbSedDayCentres(p_id INTEGER) RETURNS INTEGER[]
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
  SELECT array_agg(DISTINCT l.RegCode) FILTER (WHERE COALESCE(l.RegCode, 0) <> 0) FROM AmbSedLst l WHERE l.HdrCode = p_id;
$$;
REVOKE ALL ON FUNCTION AmbSedDayCentres(INTEGER) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbSedDayCentres(INTEGER) TO amb_user;
