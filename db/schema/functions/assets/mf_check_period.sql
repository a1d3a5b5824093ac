-- Refuses a period that another workstation has moved meanwhile: the stored period must be the
-- one the caller started from (none stored is taken as agreed).
CREATE OR REPLACE FUNCTION mf_check_period(p_section VARCHAR, p_expected TIMESTAMP) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
  stored TIMESTAMP := mf_stored_period(p_section);
BEGIN
  IF stored IS NOT NULL AND date_trunc('month', stored) <> date_trunc('month', p_expected) THEN
    RAISE EXCEPTION 'Расчетный период изменен на другом рабочем месте: %', to_char(stored, 'MM.YYYY')
      USING ERRCODE = 'UA001';
  END IF;
END
$$;
