CREATE OR REPLACE FUNCTION AmbSerializeShared(p_name TEXT, p_part TEXT DEFAULT NULL) RETURNS VOID
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  PERFORM 1 FROM AmbSerialPoint WHERE Slot = hashtext(COALESCE(p_name, '') || chr(1) || COALESCE(p_part, '')) & 16383 FOR SHARE;
END
$$;
REVOKE ALL ON FUNCTION AmbSerializeShared(TEXT, TEXT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbSerializeShared(TEXT, TEXT) TO amb_user, amb_definer;
