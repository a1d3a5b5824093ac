-- The register's lock: one run, roll-back or distribution fill of a centre and chart at a time.
CREATE OR REPLACE FUNCTION mf_register_lock(p_reg INTEGER, p_plan VARCHAR) RETURNS void
LANGUAGE sql AS $$
  SELECT pg_advisory_xact_lock(hashtext('assets'), hashtext(COALESCE(p_reg, 0)::text || '|' || lower(COALESCE(p_plan, ''))))
$$;
