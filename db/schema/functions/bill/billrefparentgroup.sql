-- The group row standing for the parent of a row of a tree reference (Tax or Fee); 0 when none.
CREATE OR REPLACE FUNCTION BillRefParentGroup(p_table TEXT, p_code INTEGER) RETURNS INTEGER
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_key TEXT;
  v_path TEXT;
  v_parent TEXT;
  v_last TEXT;
  v_result INTEGER;
  v_rows INTEGER;
BEGIN
  -- Only the two references of invoice lines; their key columns are known.
  IF lower(p_table) = 'tax' THEN v_key := 'keytax';
  ELSIF lower(p_table) = 'fee' THEN v_key := 'keyfee';
  ELSE RETURN 0;
  END IF;
  IF to_regclass(lower(p_table)) IS NULL THEN RETURN 0; END IF;
  EXECUTE format('SELECT path FROM %I WHERE %I = $1', lower(p_table), v_key) INTO v_path USING p_code;
  GET DIAGNOSTICS v_rows = ROW_COUNT;
  IF v_rows = 0 THEN RETURN 0; END IF;
  v_path := COALESCE(v_path, '');
  IF right(v_path, 1) = '\' THEN v_path := left(v_path, -1); END IF;
  v_parent := COALESCE(substring(v_path FROM '^(.*\\)'), '');
  v_last := substring(v_path FROM length(v_parent) + 1);
  EXECUTE format('SELECT max(%I) FROM %I WHERE path = $1 AND shifr = $2 AND flggrp = ''*''', v_key, lower(p_table))
    INTO v_result USING v_parent, v_last;
  RETURN COALESCE(v_result, 0);
END $$;
