-- The value of a right for the user and group given (AmbUserCode, AmbUserGroupCode), so that a
-- check asking several rights looks the session up once.
CREATE OR REPLACE FUNCTION AmbUserRightOf(p_path TEXT, p_name TEXT, p_usr INTEGER, p_grp INTEGER) RETURNS TEXT
LANGUAGE plpgsql STABLE SET search_path = public, pg_catalog, pg_temp
  SET plan_cache_mode = force_generic_plan AS $$
BEGIN
  RETURN (
    SELECT COALESCE(NULLIF(rtrim(own.value), ''), grp.value, rtrim(d.defval), '')
      FROM (SELECT rkey, defval FROM DefRights
             WHERE COALESCE(path, '') = COALESCE(p_path, '') AND name = p_name ORDER BY rkey LIMIT 1) d
      LEFT JOIN LATERAL (SELECT u.value FROM UsrRights u WHERE u.defcode = d.rkey AND u.usr = p_usr
                          ORDER BY u.urkey LIMIT 1) own ON true
      LEFT JOIN LATERAL (SELECT rtrim(g.value) AS value FROM UsrRights g
                          WHERE g.defcode = d.rkey AND g.usr = p_grp AND rtrim(g.value) <> ''
                          ORDER BY g.urkey LIMIT 1) grp ON true);
END
$$;
