-- Whether a packet of incoming payments holds any payment, of whichever centre.
CREATE OR REPLACE FUNCTION AmbPacketTaken(p_packet TEXT) RETURNS BOOLEAN
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM pay WHERE Packet = p_packet AND COALESCE(FlgDir, 0) = 0)
$$;
REVOKE ALL ON FUNCTION AmbPacketTaken(TEXT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbPacketTaken(TEXT) TO amb_user;
