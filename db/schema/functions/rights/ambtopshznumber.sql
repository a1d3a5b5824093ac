-- Fixed assets: the highest whole document number of the issues for use (MfShzHdr).
CREATE OR REPLACE FUNCTION AmbTopShzNumber() RETURNS INTEGER
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
  SELECT max(CASE WHEN NumDoc ~ '^\s*[0-9]{1,9}\s*$' THEN btrim(NumDoc)::int END) FROM MfShzHdr
$$;
REVOKE ALL ON FUNCTION AmbTopShzNumber() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbTopShzNumber() TO amb_user;
