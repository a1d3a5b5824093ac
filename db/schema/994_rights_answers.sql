-- Made afresh, whatever result type an earlier upgrade left it with: only AmbMyCentres calls it,
-- by name, when a policy asks.
DROP FUNCTION IF EXISTS AmbKeptCentres();
