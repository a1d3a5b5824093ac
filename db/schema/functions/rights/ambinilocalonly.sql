CREATE OR REPLACE FUNCTION AmbIniLocalOnly(p_section TEXT, p_ident TEXT) RETURNS BOOLEAN
LANGUAGE sql IMMUTABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT lower(AmbIniTrim(p_section)) = 'aliases'
      OR (lower(AmbIniTrim(p_section)) = 'boot'
          AND lower(AmbIniTrim(p_ident)) IN ('shuser', 'updatefromfile', 'ftphost', 'ftpusername', 'ftpdir', 'zaksite'))
      OR lower(AmbIniTrim(p_ident)) ~ '(password|passwd|pwd|dir|path|folder|file)$';
$$;
