-- The exchange's export counter is moved by the server's own functions; the exchange's
-- settings beside it are the administrators'.
GRANT SELECT, INSERT, UPDATE ON flConfig TO amb_definer;
