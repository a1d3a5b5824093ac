-- The symbol a form prints for a unit of measure: its recorded symbol, else what the form
-- printed before symbols were kept (its code or its name). Parallel safe: a statement naming it
-- keeps its parallel plan, as when the expression stands written out.
CREATE OR REPLACE FUNCTION UnitSymbol(p_stdname VARCHAR, p_fallback VARCHAR)
RETURNS VARCHAR LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT COALESCE(NULLIF(btrim(p_stdname), ''), p_fallback)::VARCHAR
$$;
