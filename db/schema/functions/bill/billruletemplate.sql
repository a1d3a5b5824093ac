-- The template of a rule, the code walking up the groups when p_table is given; NULL when no
-- rule is found, 0 for a rule without a template.
CREATE OR REPLACE FUNCTION BillRuleTemplate(p_kind TEXT, p_code INTEGER, p_flgdir INTEGER, p_dtable TEXT, p_dref INTEGER,
                                            p_table TEXT) RETURNS INTEGER
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_code INTEGER := COALESCE(p_code, 0);
  v_template INTEGER;
BEGIN
  WHILE v_code <> 0 LOOP
    SELECT COALESCE(o.code, 0) INTO v_template FROM buhoperref o
     WHERE o.table_id = lower(p_kind) AND o.ref_id = v_code AND o.account = '' AND o.flgdir = p_flgdir
       AND o.dtable_id = lower(p_dtable) AND o.dref_id = p_dref
     ORDER BY o.code LIMIT 1;
    IF FOUND THEN RETURN v_template; END IF;
    IF p_table IS NULL THEN RETURN NULL; END IF;
    v_code := BillRefParentGroup(p_table, v_code);
  END LOOP;
  RETURN NULL;
END $$;
