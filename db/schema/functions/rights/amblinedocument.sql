-- The document key of a line, as an expression over its row (named Alias; a plain column without
-- one): its column, or for a line of a line the column of the line it names.
CREATE OR REPLACE FUNCTION AmbLineDocument(p_alias TEXT, p_col TEXT, p_via TEXT, p_via_key TEXT, p_via_col TEXT) RETURNS TEXT
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT CASE WHEN p_via IS NULL AND p_alias IS NULL THEN quote_ident(p_col)
              WHEN p_via IS NULL THEN format('%I.%I', p_alias, p_col)
              ELSE format('(SELECT v.%I FROM %I v WHERE v.%I = %I.%I)', p_via_col, p_via, p_via_key, p_alias, p_col) END;
$$;
