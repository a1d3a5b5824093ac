-- The symbol a form prints for a unit of measure: its recorded symbol, else what the form
-- printed before symbols were kept (its code or its name).
CREATE OR REPLACE FUNCTION UnitSymbol(p_stdname VARCHAR, p_fallback VARCHAR)
RETURNS VARCHAR LANGUAGE sql IMMUTABLE AS $$
  SELECT COALESCE(NULLIF(btrim(p_stdname), ''), p_fallback)::VARCHAR
$$;
