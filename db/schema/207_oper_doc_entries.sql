-- A document of a typical operation (BuhOperDoc) owns the entries its template makes: they are
-- written here whenever the document is written, so that every program that stores such a
-- document gets the same entries without posting them itself.

CREATE INDEX IF NOT EXISTS buhprov_operdoc ON BUHPROV (OperDocCode);
