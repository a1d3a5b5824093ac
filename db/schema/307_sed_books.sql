-- Received statement days taken into the books: the proposal of payment orders compares every
-- document with the orders of its sum first.
CREATE INDEX IF NOT EXISTS plp_sumdoc ON plp (SumDoc);
