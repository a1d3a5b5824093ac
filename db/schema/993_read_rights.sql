-- Reads by centre: a clerk sees the rows of the centres his rights give him (CouHdrRights: his
-- own centre, the listed ones, all), rows without a centre, and the individuals whom his
-- centres' bills or payments name, or no centre's do. Administrators, users with every centre,
-- the tables' owner and superusers see everything. Writes stay with the statement checks of the
-- scripts before: the policies below only decide which rows a session sees, and so which rows
-- its UPDATE and DELETE can reach.

-- The centres an individual belongs to: those of the bills and payments he pays (reference 2 of
-- the payer). Kept by the documents' own triggers, written only by them; an individual stays of a
-- centre once one of its documents named him.
CREATE TABLE IF NOT EXISTS AmbIndividualCentre (
  KeyCnt INTEGER NOT NULL,
  Cou    INTEGER NOT NULL,
  PRIMARY KEY (KeyCnt, Cou));
REVOKE ALL ON AmbIndividualCentre FROM PUBLIC;
REVOKE ALL ON AmbIndividualCentre FROM amb_user;
GRANT SELECT ON AmbIndividualCentre TO amb_user;
GRANT SELECT, INSERT ON AmbIndividualCentre TO amb_definer;

-- The server's checks set up again by the upgrade take the read policies with them.
DO $$
BEGIN
  IF to_regprocedure('ambserverrights()') IS NOT NULL AND to_regprocedure('ambserverwriterights()') IS NULL THEN
    ALTER FUNCTION AmbServerRights() RENAME TO AmbServerWriteRights;
  END IF;
END
$$;
