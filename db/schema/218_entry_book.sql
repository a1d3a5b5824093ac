-- The book of entries lists the entries of one budget of the current chart in document order
-- (date, number, source, document, key). A cursor over it is planned for its first rows, so
-- this index gives the first screen without sorting the whole budget's entries.
CREATE INDEX IF NOT EXISTS BuhProvBook ON BUHPROV (Plan_Id, BudCode, DateDoc, NumDoc, Table_Id, Doc_Id, KeyProv);
