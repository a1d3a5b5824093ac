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
