CREATE INDEX IF NOT EXISTS buhprov_operdoc ON BUHPROV (OperDocCode);
