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

-- The new sum of an entry when its document's sum becomes p_sum: a typed sum ("=") stays; a
-- "/" entry without a divisor cannot follow the document and stops the whole update.
CREATE OR REPLACE FUNCTION buhRecalcEntrySum(p_sign TEXT, p_value NUMERIC, p_sum NUMERIC, p_current NUMERIC) RETURNS NUMERIC
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF left(COALESCE(p_sign, ''), 1) = '=' THEN
    RETURN p_current;
  END IF;
  IF left(COALESCE(p_sign, ''), 1) = '/' AND COALESCE(p_value, 0) = 0 THEN
    RAISE EXCEPTION 'Проводка со знаком "/" и коэффициентом 0: суммы проводок не пересчитаны'
      USING ERRCODE = 'UA001';
  END IF;
  RETURN buhTemplateLineSum(p_sign, p_value, p_sum);
END $$;
