-- The document key of a line, as an expression over its row (named Alias; a plain column without
-- one): its column, or for a line further down the column of each line above it in turn (the
-- lines, their keys and the columns naming the next one up, separated by commas).
CREATE OR REPLACE FUNCTION AmbLineDocument(p_alias TEXT, p_col TEXT, p_via TEXT, p_via_key TEXT, p_via_col TEXT) RETURNS TEXT
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  v_expr TEXT := CASE WHEN p_alias IS NULL THEN quote_ident(p_col) ELSE format('%I.%I', p_alias, p_col) END;
  i      INTEGER;
BEGIN
  FOR i IN 1 .. COALESCE(cardinality(string_to_array(p_via, ',')), 0) LOOP
    v_expr := format('(SELECT v%1$s.%2$I FROM %3$I v%1$s WHERE v%1$s.%4$I = %5$s)', i, split_part(p_via_col, ',', i),
                     split_part(p_via, ',', i), split_part(p_via_key, ',', i), v_expr);
  END LOOP;
  RETURN v_expr;
END
$$;
