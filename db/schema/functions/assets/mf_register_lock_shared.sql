-- Movement lines and documents of the register. A line's save, a roll-back and an addition from
-- the card file take the register's lock shared, so that no monthly run or roll-back of the
-- month (which take it exclusively) runs between reading a card and writing it back.
CREATE OR REPLACE FUNCTION mf_register_lock_shared(p_reg INTEGER, p_plan VARCHAR) RETURNS void
LANGUAGE sql AS $$
  SELECT pg_advisory_xact_lock_shared(hashtext('assets'), hashtext(COALESCE(p_reg, 0)::text || '|' || lower(COALESCE(p_plan, ''))))
$$;
