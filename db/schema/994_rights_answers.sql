-- The checks of a save, leaner: a session's first statement of every transaction weighs each
-- expression of a check anew, so a one-row write reads its rows, the login, its roles, the
-- rights' generation and the answers kept for them in one statement each, and the roles are
-- told by their keys.

-- Made afresh, whatever result type an earlier upgrade left it with: only AmbMyCentres calls it,
-- by name, when a policy asks.
DROP FUNCTION IF EXISTS AmbKeptCentres();
