-- Texts the Excel bill documents and their scripts read: a text wrapped into lines of a width,
-- and a date in words.

-- Line p_line (1-based) of p_text wrapped at blanks into lines of at most p_width characters;
-- the last of p_lines lines carries whatever is left, so no word is lost. A word longer than
-- a line is cut at the width.
CREATE OR REPLACE FUNCTION PilimSlova(p_text TEXT, p_width INTEGER, p_lines INTEGER, p_line INTEGER)
RETURNS TEXT LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  rest TEXT := btrim(regexp_replace(COALESCE(p_text, ''), '\s+', ' ', 'g'));
  cur TEXT;
  cut INTEGER;
  n INTEGER := 1;
BEGIN
  IF p_line IS NULL OR p_line < 1 OR (p_lines IS NOT NULL AND p_line > p_lines) OR p_width IS NULL OR p_width < 1 THEN
    RETURN '';
  END IF;
  LOOP
    IF rest = '' THEN RETURN ''; END IF;
    IF (p_lines IS NOT NULL AND n >= p_lines) OR length(rest) <= p_width THEN
      cur := rest;
      rest := '';
    ELSE
      -- the last blank that still lets the line fit, else the word is cut
      cut := p_width + 2 - strpos(reverse(substr(rest, 1, p_width + 1)), ' ');
      IF strpos(substr(rest, 1, p_width + 1), ' ') = 0 THEN
        cur := substr(rest, 1, p_width);
        rest := btrim(substr(rest, p_width + 1));
      ELSE
        cur := rtrim(substr(rest, 1, cut - 1));
        rest := btrim(substr(rest, cut + 1));
      END IF;
    END IF;
    IF n = p_line THEN RETURN cur; END IF;
    n := n + 1;
  END LOOP;
END;
$$;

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

-- The same with the current century and four blanks as the blank year.
CREATE OR REPLACE FUNCTION MyDateProp(p_date TIMESTAMP)
RETURNS TEXT LANGUAGE sql STABLE AS $$
  SELECT MyDatePropDef(p_date, substr(to_char(LOCALTIMESTAMP, 'YYYY'), 1, 2) || '    ')
$$;
