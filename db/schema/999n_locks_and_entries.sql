-- No clerk stops the others' work: a document lock is taken only on an existing document of a
-- centre the caller may change, and a session holds a bounded number of them. The refusals speak
-- the programs' words and name no centre the clerk does not see.

-- A start replaces the program's row of the same workstation and version: one row each, kept
-- by the table itself rather than by a lock any session could hold against every start.
DELETE FROM AmbProgramLog a USING AmbProgramLog b
 WHERE a.ctid < b.ctid AND upper(a.ProgID) IS NOT DISTINCT FROM upper(b.ProgID) AND a.ProgName IS NOT DISTINCT FROM b.ProgName
   AND a.UsrName IS NOT DISTINCT FROM b.UsrName AND a.CompName IS NOT DISTINCT FROM b.CompName
   AND a.VerName IS NOT DISTINCT FROM b.VerName;
CREATE UNIQUE INDEX IF NOT EXISTS AmbProgramLog_One ON AmbProgramLog (upper(ProgID), ProgName, UsrName, CompName, VerName);

-- The locks read the document they are taken on, whichever table holds it.
GRANT SELECT ON ALL TABLES IN SCHEMA public TO amb_definer;
ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT ON TABLES TO amb_definer;
