-- The centres whose rows the session may change: 'all', or the codes between commas. Worked out
-- afresh where asked, never kept in a setting: a setting is one a clerk may write himself.
CREATE OR REPLACE FUNCTION AmbSessionCentres() RETURNS TEXT
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
DECLARE
  v_usr  INTEGER;
  v_id   INTEGER;
  v_kind INTEGER;
BEGIN
  IF AmbIsAdmin() THEN RETURN 'all'; END IF;
  v_usr := AmbUserCode();
  SELECT Id, Kind INTO v_id, v_kind FROM CouHdrRights WHERE UsrCode = v_usr ORDER BY Id LIMIT 1;
  RETURN CASE COALESCE(v_kind, 0)
           WHEN 2 THEN 'all'
           WHEN 0 THEN ',' || COALESCE(AmbOwnCouOf(v_usr, AmbUserGroupCode())::text, '') || ','
           ELSE ',' || COALESCE((SELECT string_agg(l.CouCode::text, ',') FROM CouLstRights l WHERE l.HdrCode = v_id), '') || ','
         END;
END
$$;
