-- A line's own sum: an issue moves its source sum, a receipt or a transfer its destination sum.
CREATE OR REPLACE FUNCTION StorLsnSum(p_carddef SMALLINT, p_sumsrc NUMERIC, p_sumdst NUMERIC)
RETURNS NUMERIC LANGUAGE sql IMMUTABLE AS $$
  SELECT COALESCE(CASE WHEN p_carddef = 1 THEN p_sumsrc ELSE p_sumdst END, 0)::NUMERIC(19,4);
$$;
