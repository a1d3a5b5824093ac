-- A movement copied to a new chart keeps the key of its source, so that the source's entries
-- can follow it.
ALTER TABLE MFMove ADD COLUMN IF NOT EXISTS SrcCode INTEGER NULL DEFAULT 0;
