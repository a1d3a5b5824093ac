-- A switch right ("Нет;Да"): on for administrators; a missing right leaves p_missing.
CREATE OR REPLACE FUNCTION AmbRightOn(p_path TEXT, p_name TEXT, p_missing BOOLEAN) RETURNS BOOLEAN
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT AmbIsAdmin() OR COALESCE(AmbUserRight(p_path, p_name) IN ('Да', 'True', '1'), p_missing);
$$;
