-- The numbers of the debt registries: each export proposes the next one in its file name, so
-- that two workstations never name two registries alike.
CREATE SEQUENCE IF NOT EXISTS debtregistry_num_seq;
GRANT USAGE, SELECT ON SEQUENCE debtregistry_num_seq TO amb_user;
