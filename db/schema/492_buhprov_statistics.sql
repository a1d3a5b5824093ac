-- Entries grouped by their budget code and both accounts (the turnover sheets' read): without
-- the number of distinct combinations the planner guesses far too many groups and reads a
-- year's entries in one process instead of in parallel.
CREATE STATISTICS IF NOT EXISTS buhprov_bud_deb_cre (ndistinct) ON BudCode, Deb, Cre FROM BUHPROV;
