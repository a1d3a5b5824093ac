-- The check of a usual save asks the answers kept for the session itself, in one statement after
-- the one that reads the written rows: only a write the answers do not settle calls the definer
-- function that works them out (and refuses). The answers stay the server's own to write; a clerk reads them as he reads
-- the rights they come from.
GRANT SELECT ON AmbRightsGeneration, AmbRightsAnswer TO amb_user;
