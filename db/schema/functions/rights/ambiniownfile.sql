-- Whether the file of the row belongs to the session (0: the shared sections).
CREATE OR REPLACE FUNCTION AmbIniOwnFile(p_file INTEGER) RETURNS BOOLEAN
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT COALESCE(p_file, 0) = 0
      OR EXISTS (SELECT 1 FROM AmbSqlIniFile f WHERE f.Id = p_file AND f.Kind = 0 AND f.Owner = session_user::text);
$$;
