-- The stored period of a workplace's chart section; NULL when none or unreadable.
CREATE OR REPLACE FUNCTION mf_stored_period(p_section VARCHAR) RETURNS TIMESTAMP
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v TEXT;
BEGIN
  SELECT Value INTO v FROM MFIniFile WHERE Section = p_section AND Name = 'Расчетный период' ORDER BY Value LIMIT 1;
  IF v IS NULL OR v !~ '^\s*\d{1,2}\.\d{1,2}\.\d{4}\s*$' THEN
    RETURN NULL;
  END IF;
  RETURN to_timestamp(trim(v), 'DD.MM.YYYY')::timestamp;
EXCEPTION WHEN OTHERS THEN
  RETURN NULL;
END
$$;
