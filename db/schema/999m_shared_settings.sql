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

CREATE OR REPLACE FUNCTION AmbIniLocalOnly(p_section TEXT, p_ident TEXT) RETURNS BOOLEAN
LANGUAGE sql IMMUTABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT lower(AmbIniTrim(p_section)) = 'aliases'
      OR (lower(AmbIniTrim(p_section)) = 'boot'
          AND lower(AmbIniTrim(p_ident)) IN ('shuser', 'updatefromfile', 'ftphost', 'ftpusername', 'ftpdir', 'zaksite'))
      OR lower(AmbIniTrim(p_ident)) ~ '(password|passwd|pwd|dir|path|folder|file)$';
$$;

-- The sections the programs declare shared.
CREATE OR REPLACE FUNCTION AmbIniSharedSection(p_section TEXT) RETURNS BOOLEAN
LANGUAGE sql IMMUTABLE SET search_path = public, pg_catalog, pg_temp AS $$
  SELECT lower(AmbIniTrim(p_section)) IN ('demandsect', 'somecfg', 'plpsvodreg');
$$;

DELETE FROM AmbSqlIniFile
 WHERE Kind = 2 AND (AmbIniLocalOnly(Section, Ident) OR (COALESCE(FileId, 0) = 0 AND NOT AmbIniSharedSection(Section)));

DROP POLICY IF EXISTS amb_own ON AmbSqlIniFile;
CREATE POLICY amb_own ON AmbSqlIniFile FOR ALL
  USING (AmbIsAdmin() OR (Kind = 0 AND Owner = session_user::text) OR (Kind = 2 AND AmbIniOwnFile(FileId)))
  WITH CHECK ((AmbIsAdmin() OR (Kind = 0 AND Owner = session_user::text) OR (Kind = 2 AND AmbIniOwnFile(FileId)))
              AND NOT (Kind = 2 AND AmbIniLocalOnly(Section, Ident))
              AND NOT (Kind = 2 AND COALESCE(FileId, 0) = 0 AND NOT AmbIniSharedSection(Section)));
