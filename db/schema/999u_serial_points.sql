-- The points where the programs take turns (the cash balances, the key counters, the document
-- locks, the allocations' counter) are row locks on a table only the server's own functions
-- write: a clerk with a client of his own cannot hold one outside a transaction, so an idle
-- session keeps none (the programs' own advisory locks could be held by anyone, for as long as
-- his session lived). A transaction left open ends by the server's idle timeout.

-- A fixed number of points, so that no caller makes the table grow; names that meet on one
-- point only take turns with each other.
CREATE TABLE IF NOT EXISTS AmbSerialPoint (Slot INTEGER PRIMARY KEY);
INSERT INTO AmbSerialPoint (Slot) SELECT g FROM generate_series(0, 16383) g ON CONFLICT DO NOTHING;
REVOKE ALL ON AmbSerialPoint FROM PUBLIC, amb_user;
GRANT SELECT, UPDATE ON AmbSerialPoint TO amb_definer;
