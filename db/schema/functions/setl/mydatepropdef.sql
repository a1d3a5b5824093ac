-- « 05 » января 2024 г.; an empty date (none, or the zero date) gives the blank form to fill
-- by hand, whose year part is p_blank_year.
CREATE OR REPLACE FUNCTION MyDatePropDef(p_date TIMESTAMP, p_blank_year TEXT)
RETURNS TEXT LANGUAGE sql STABLE AS $$
  SELECT CASE
    WHEN p_date IS NULL OR p_date <= TIMESTAMP '1899-12-30' THEN
      '«    »            ' || COALESCE(p_blank_year, '') || 'г.'
    ELSE
      '« ' || to_char(p_date, 'DD') || ' » ' ||
      (ARRAY['января','февраля','марта','апреля','мая','июня','июля','августа','сентября','октября','ноября','декабря'])
        [extract(month FROM p_date)::int] ||
      ' ' || to_char(p_date, 'YYYY') || ' г.'
  END
$$;
