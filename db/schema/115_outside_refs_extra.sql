-- The common table of simple references also keeps a path (treasury bodies hold their INN there)
-- and a standard symbol (units of measure).
ALTER TABLE reference ADD COLUMN IF NOT EXISTS path    VARCHAR(255) NULL;
ALTER TABLE reference ADD COLUMN IF NOT EXISTS StdName VARCHAR(20)  NULL;

-- The users' list and their rights are kept by the suite's administrators only: a plain user who
-- could write them could give himself any right.
GRANT SELECT, INSERT, UPDATE, DELETE ON UsrList, UsrRights TO amb_admin;
