-- Rebuilding the entries of an invoice from the posting rules on the server.

-- The date where an invoice's entries go inside its reporting month.
CREATE OR REPLACE FUNCTION BillFitDate(p_month INTEGER, p_year INTEGER, p_date TIMESTAMP) RETURNS TIMESTAMP
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
           WHEN p_date IS NOT NULL AND extract(month FROM p_date) = p_month AND extract(year FROM p_date) = p_year THEN p_date
           WHEN COALESCE(p_month, 0) <= 0 OR p_month >= 13 OR COALESCE(p_year, 0) <= 1900 THEN p_date
           ELSE (make_date(p_year, p_month, 1) + INTERVAL '1 month' - INTERVAL '1 day')::TIMESTAMP
         END;
$$;
