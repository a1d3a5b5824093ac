CREATE OR REPLACE FUNCTION AmbKeptCentres() RETURNS INTEGER[]
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  v_who     TEXT;
  v_gen     BIGINT;
  v_centres TEXT;
BEGIN
  IF pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN RETURN NULL; END IF;
  SELECT w.Who, g.N, a.Answer INTO v_who, v_gen, v_centres
    FROM (SELECT AmbSessionWho() AS Who OFFSET 0) w
    CROSS JOIN AmbRightsGeneration g
    LEFT JOIN AmbRightsAnswer a ON a.Who = w.Who AND a.Generation = g.N AND a.Item = 'centres'
   WHERE g.Id = 1;
  IF v_centres IS NULL THEN
    v_centres := AmbSessionCentres();
    PERFORM AmbKeepAnswer(v_who, v_gen, 'centres', v_centres);
  END IF;
  RETURN CASE WHEN v_centres = 'all' THEN NULL
              ELSE COALESCE(string_to_array(NULLIF(btrim(v_centres, ','), ''), ',')::INTEGER[], '{}') END;
END
$$;
