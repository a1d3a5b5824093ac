-- A path keeps each ancestor's key in 8 characters: a key of 10^8 or more would not fit and
-- would corrupt the path of every object below it, so the keys stay below that bound.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'engobj_objkey_path_width') THEN
    ALTER TABLE EngObj ADD CONSTRAINT engobj_objkey_path_width CHECK (ObjKey > 0 AND ObjKey < 100000000);
  END IF;
END $$;
