-- The sum rule of an operation-template line, shared by posting and by the recalculation of a
-- document's entries, so that both give the same sum for the same line.

-- x to 1/10000, a half going to the even neighbour.
CREATE OR REPLACE FUNCTION buhRound4HalfEven(x NUMERIC) RETURNS NUMERIC
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
           WHEN x IS NULL THEN NULL
           WHEN abs(x * 10000 - trunc(x * 10000)) = 0.5
             THEN (trunc(x * 10000) + CASE WHEN mod(trunc(x * 10000), 2) = 0 THEN 0 ELSE sign(x) END) / 10000
           ELSE round(x, 4)
         END::NUMERIC(19,4);
$$;
