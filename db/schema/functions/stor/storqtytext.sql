-- Quantity text of the stock messages: up to 3 decimals, at least one, a decimal comma.
CREATE OR REPLACE FUNCTION StorQtyText(p_value NUMERIC) RETURNS TEXT LANGUAGE sql IMMUTABLE AS $$
  SELECT replace(regexp_replace(to_char(round(COALESCE(p_value, 0), 3), 'FM999999999999990.000'), '0{1,2}$', ''), '.', ',');
$$;
