-- By the first character of p_sign: "*" sum times value, "/" sum divided by value (0 for a zero
-- value), "%" that percent of the sum, anything else the sum.
CREATE OR REPLACE FUNCTION buhTemplateLineSum(p_sign TEXT, p_value NUMERIC, p_sum NUMERIC) RETURNS NUMERIC
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE left(COALESCE(p_sign, ''), 1)
           WHEN '*' THEN buhRound4HalfEven(p_sum * COALESCE(p_value, 0))
           WHEN '/' THEN CASE WHEN COALESCE(p_value, 0) = 0 THEN 0::NUMERIC(19,4)
                              ELSE buhRound4HalfEven(p_sum / p_value) END
           WHEN '%' THEN buhRound4HalfEven(p_sum * COALESCE(p_value, 0) / 100)
           ELSE p_sum::NUMERIC(19,4)
         END;
$$;
