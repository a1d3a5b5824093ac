-- Payments: the highest whole packet number of the incoming payments (pay).
CREATE OR REPLACE FUNCTION AmbTopPacketNumber() RETURNS INTEGER
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
  SELECT max(Packet::numeric)::int FROM pay WHERE COALESCE(FlgDir, 0) = 0 AND Packet ~ '^\s*[0-9]{1,9}\s*$'
$$;
REVOKE ALL ON FUNCTION AmbTopPacketNumber() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbTopPacketNumber() TO amb_user;
