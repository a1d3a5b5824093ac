-- The bill list of a billing place reads its place ignoring case, newest first or by date: this
-- index gives the first screen and the place's totals without reading other places' bills.
CREATE INDEX IF NOT EXISTS bill_upper_place_datereg ON bill (upper(Place), DateReg);
