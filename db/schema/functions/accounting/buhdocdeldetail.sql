-- The entries of the detail rows of a master: entries of p_entry_table whose Doc_Id is the
-- p_detail_key of a row of p_detail_table whose p_master_key is p_master. The names must be a
-- table of the search path and two of its columns; they enter the statement quoted.
CREATE OR REPLACE FUNCTION buhDocDelDetail(p_entry_table TEXT, p_master INTEGER, p_detail_table TEXT,
                                           p_detail_key TEXT, p_master_key TEXT) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  v_table NAME;
  v_detail NAME;
  v_master NAME;
BEGIN
  SELECT c.relname INTO v_table
    FROM pg_class c
   WHERE c.relname = lower(p_detail_table) AND c.relkind IN ('r', 'p', 'v')
     AND c.relnamespace = ANY (SELECT oid FROM pg_namespace WHERE nspname = ANY (current_schemas(false)));
  IF v_table IS NOT NULL THEN
    SELECT a.attname INTO v_detail FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid
     WHERE c.relname = v_table AND a.attname = lower(p_detail_key) AND a.attnum > 0 AND NOT a.attisdropped LIMIT 1;
    SELECT a.attname INTO v_master FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid
     WHERE c.relname = v_table AND a.attname = lower(p_master_key) AND a.attnum > 0 AND NOT a.attisdropped LIMIT 1;
  END IF;
  IF v_table IS NULL OR v_detail IS NULL OR v_master IS NULL THEN
    RAISE EXCEPTION 'Нет таблицы или поля строк документа: %.%, %', p_detail_table, p_detail_key, p_master_key
      USING ERRCODE = 'UA001';
  END IF;
  EXECUTE format('DELETE FROM BUHPROV p USING %I d WHERE p.Table_Id = $1 AND p.Doc_Id = d.%I AND d.%I = $2',
                 v_table, v_detail, v_master)
    USING lower(p_entry_table), p_master;
END $$;
