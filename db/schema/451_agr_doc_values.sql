-- A contract of a type with one object (a flat) shows that object instead of the object lists.
ALTER TABLE AgrHdr ADD COLUMN IF NOT EXISTS Only1Obj SMALLINT NULL DEFAULT 0;
