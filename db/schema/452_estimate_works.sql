-- The works of estimates (reference 115): nomenclature rows of kind 1 and their side row with
-- the salary part of the price, the kind of work (1 mounting or dismounting, 2 adjustment) and
-- the number of the collection of prices.
CREATE TABLE IF NOT EXISTS WrkList (
  NomCode  INTEGER        NOT NULL PRIMARY KEY,
  ZpCost   NUMERIC(19,4)  NULL DEFAULT 0,
  WrkType  INTEGER        NULL DEFAULT 0,
  BNum     INTEGER        NULL DEFAULT 0
);

GRANT SELECT, INSERT, UPDATE, DELETE ON WrkList TO amb_user;

-- A section's kind of works and work coefficient, proposed from the user's settings for its number.
ALTER TABLE SmIssues ADD COLUMN IF NOT EXISTS WrkType INTEGER NULL DEFAULT 0;
ALTER TABLE SmIssues ADD COLUMN IF NOT EXISTS Cft DOUBLE PRECISION NULL DEFAULT 1;
