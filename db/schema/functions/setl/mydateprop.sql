-- The same with the current century and four blanks as the blank year.
CREATE OR REPLACE FUNCTION MyDateProp(p_date TIMESTAMP)
RETURNS TEXT LANGUAGE sql STABLE AS $$
  SELECT MyDatePropDef(p_date, substr(to_char(LOCALTIMESTAMP, 'YYYY'), 1, 2) || '    ')
$$;
