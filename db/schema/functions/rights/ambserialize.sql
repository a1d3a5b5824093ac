-- Waits for the point of a name (and a part of it, e.g. a document's key) until the
-- transaction ends; shared, alongside other shared takers of it.
CREATE OR REPLACE FUNCTION AmbSerialize(p_name TEXT, p_part TEXT DEFAULT NULL) RETURNS VOID
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  PERFORM 1 FROM AmbSerialPoint WHERE Slot = hashtext(COALESCE(p_name, '') || chr(1) || COALESCE(p_part, '')) & 16383 FOR UPDATE;
END
$$;
REVOKE ALL ON FUNCTION AmbSerialize(TEXT, TEXT) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbSerialize(TEXT, TEXT) TO amb_user, amb_definer;

-- The points of many parts of a name in one statement, each taken as the single form takes it;
-- in the points' own order, so two takers of overlapping parts wait for each other and never
-- deadlock.
CREATE OR REPLACE FUNCTION AmbSerialize(p_name TEXT, p_parts TEXT[]) RETURNS VOID
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
  PERFORM 1 FROM AmbSerialPoint
    WHERE Slot IN (SELECT hashtext(COALESCE(p_name, '') || chr(1) || COALESCE(p, '')) & 16383 FROM unnest(p_parts) p)
    ORDER BY Slot FOR UPDATE;
END
$$;
REVOKE ALL ON FUNCTION AmbSerialize(TEXT, TEXT[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbSerialize(TEXT, TEXT[]) TO amb_user, amb_definer;
