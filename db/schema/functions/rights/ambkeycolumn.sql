-- The one column of the table's primary key, else none.
CREATE OR REPLACE FUNCTION AmbKeyColumn(p_table REGCLASS) RETURNS TEXT
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT lower(a.attname::text) FROM pg_index i
    JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0]
   WHERE i.indrelid = p_table AND i.indisprimary AND i.indnatts = 1;
$$;
