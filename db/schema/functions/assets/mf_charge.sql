-- The charge of a card for Months at the annual Norm on Base (its cost, or a vehicle's mileage),
-- or its stored charge LastSum when it is not charged by the norm: never past the cost, a
-- remainder of at most 1 taken at once, never below 0. A card worn past its cost is charged 0.
CREATE OR REPLACE FUNCTION mf_charge(p_cost NUMERIC, p_loss NUMERIC, p_base NUMERIC, p_norm NUMERIC, p_months INTEGER,
                                     p_nocalc INTEGER, p_last NUMERIC) RETURNS NUMERIC
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  s NUMERIC := p_last;
BEGIN
  IF p_nocalc = 0 THEN
    s := ROUND(ROUND(p_base * p_norm / 1200, 2) * p_months, 2);
  END IF;
  IF p_cost < s + p_loss THEN
    s := p_cost - p_loss;
  END IF;
  IF p_nocalc = 0 AND ABS(p_cost - p_loss - s) <= 1 AND p_cost - p_loss - s <> 0 THEN
    s := p_cost - p_loss;
  END IF;
  RETURN CASE WHEN s < 0 THEN 0 ELSE s END;
END
$$;
