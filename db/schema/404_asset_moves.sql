CREATE INDEX IF NOT EXISTS mfmovedoc_period ON MfMoveDoc (DocMY, Reg);
