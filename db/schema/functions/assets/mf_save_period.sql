CREATE OR REPLACE FUNCTION mf_save_period(p_section VARCHAR, p_month TIMESTAMP) RETURNS void
LANGUAGE sql AS $$
  DELETE FROM MFIniFile WHERE Section = p_section AND Name = 'Расчетный период';
  INSERT INTO MFIniFile (Section, Name, Value) VALUES (p_section, 'Расчетный период', to_char(p_month, 'DD.MM.YYYY'));
$$;
