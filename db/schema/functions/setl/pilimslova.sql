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
