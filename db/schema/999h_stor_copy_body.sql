-- The copy of a stock document's body, in a script of its own so that a database made before it
-- changed gets it replaced too. The entries copy joins the pairs of old and new keys itself; the
-- work table it once read is gone.
DROP FUNCTION IF EXISTS StorDocCopyEntryMap(INTEGER, INTEGER, BOOLEAN);
