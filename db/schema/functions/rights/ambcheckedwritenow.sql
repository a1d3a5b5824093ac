CREATE OR REPLACE FUNCTION AmbCheckedWriteNow(p_table TEXT, p_action TEXT, p_cous INTEGER[], p_rules BOOLEAN, p_values TEXT[])
RETURNS TEXT
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
  v_who     TEXT;
  v_gen     BIGINT;
  v_centres TEXT;
  v_first   TEXT;
  v_usr     INTEGER;
  v_grp     INTEGER;
  v_looked  BOOLEAN;
  v_item    TEXT;
  v_answer  TEXT;
  c         INTEGER;
  i         INTEGER;
BEGIN
  -- Nothing to check, or an administrator (a superuser is a member of every role).
  IF (NOT p_rules AND COALESCE(array_remove(array_remove(p_cous, 0), NULL) = '{}', true))
     OR pg_has_role(session_user, 'amb_admin', 'MEMBER') THEN
    RETURN NULL;
  END IF;
  SELECT w.Who, g.N, ac.Answer, af.Answer INTO v_who, v_gen, v_centres, v_first
    FROM (SELECT AmbSessionWho() AS Who OFFSET 0) w
    CROSS JOIN AmbRightsGeneration g
    LEFT JOIN AmbRightsAnswer ac ON ac.Who = w.Who AND ac.Generation = g.N AND ac.Item = 'centres'
    LEFT JOIN AmbRightsAnswer af ON af.Who = w.Who AND af.Generation = g.N
                                AND af.Item = lower(p_table) || ' ' || p_action || ' ' || COALESCE(p_values[1], '')
   WHERE g.Id = 1;
  FOREACH c IN ARRAY COALESCE(p_cous, '{}') LOOP
    CONTINUE WHEN COALESCE(c, 0) = 0;
    IF v_centres IS NULL THEN
      v_centres := AmbSessionCentres();
      PERFORM AmbKeepAnswer(v_who, v_gen, 'centres', v_centres);
    END IF;
    IF NOT (v_centres = 'all' OR strpos(v_centres, ',' || c::text || ',') > 0) THEN RETURN 'centre ' || c; END IF;
  END LOOP;
  -- The usual save: one rule value, its answer kept.
  IF NOT p_rules OR (cardinality(p_values) = 1 AND v_first = 'true') THEN RETURN NULL; END IF;
  FOR i IN 1 .. COALESCE(cardinality(p_values), 0) LOOP
    v_item := lower(p_table) || ' ' || p_action || ' ' || COALESCE(p_values[i], '');
    IF i = 1 THEN
      v_answer := v_first;
    ELSE
      SELECT a.Answer INTO v_answer FROM AmbRightsAnswer a WHERE a.Who = v_who AND a.Generation = v_gen AND a.Item = v_item;
    END IF;
    IF v_answer IS NULL THEN
      IF v_looked IS NULL THEN
        v_usr := AmbUserCode();
        v_grp := AmbUserGroupCode();
        v_looked := true;
      END IF;
      v_answer := AmbTableActionAllowed(p_table, p_action, p_values[i], v_usr, v_grp)::text;
      PERFORM AmbKeepAnswer(v_who, v_gen, v_item, v_answer);
    END IF;
    IF v_answer <> 'true' THEN RETURN 'action'; END IF;
  END LOOP;
  RETURN NULL;
END
$$;
REVOKE ALL ON FUNCTION AmbCheckedWriteNow(TEXT, TEXT, INTEGER[], BOOLEAN, TEXT[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION AmbCheckedWriteNow(TEXT, TEXT, INTEGER[], BOOLEAN, TEXT[]) TO amb_definer;
