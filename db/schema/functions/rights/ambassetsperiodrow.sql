-- The calculation period the assets' workstation of a centre and place stores as its clerk picks
-- it (section "Рабочее место<centre> <place>[\<chart>]"): written by those who may change that
-- centre's rows.
CREATE OR REPLACE FUNCTION AmbAssetsPeriodRow(p_section TEXT, p_name TEXT) RETURNS BOOLEAN
LANGUAGE sql STABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT COALESCE(p_name = 'Расчетный период' AND c.Cou > 0 AND AmbCouAllowed(c.Cou), false)
    FROM (SELECT substring(p_section FROM '^Рабочее место([0-9]{1,9})[ \\]')::integer AS Cou) c;
$$;
