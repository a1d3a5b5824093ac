-- The lines of a budget data document go with it: a deleted header, or a new or copied one
-- whose window was cancelled, leaves none behind.
DELETE FROM BuhRbsLst Lst WHERE NOT EXISTS (SELECT 1 FROM BuhRbsHdr Hdr WHERE Hdr.Id = Lst.HdrCode);
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'buhrbslst_hdrcode_fkey') THEN
    ALTER TABLE BuhRbsLst ADD CONSTRAINT buhrbslst_hdrcode_fkey FOREIGN KEY (HdrCode) REFERENCES BuhRbsHdr (Id) ON DELETE CASCADE;
  END IF;
END $$;
