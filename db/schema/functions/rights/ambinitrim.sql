-- The shared settings (FileId 0) hold only the sections the programs keep for every workstation;
-- a folder or a file named in a setting is the workstation's own, and so are the keys that
-- decide where it connects or what it runs. Names are trimmed of every white space, as the
-- programs trim them, so that a tab or a no-break space does not slip a key past the list.

CREATE OR REPLACE FUNCTION AmbIniTrim(p_text TEXT) RETURNS TEXT
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
  SELECT regexp_replace(COALESCE(p_text, ''),
                        '^[\s\u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000]+|'
                        '[\s\u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000]+$', '', 'g');
$$;
