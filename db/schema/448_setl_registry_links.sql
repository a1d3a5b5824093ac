-- Lines of a payment-system registry go with their header, and the payments generated from a
-- received registry carry its packet.
DELETE FROM AgrBnk b WHERE NOT EXISTS (SELECT 1 FROM AgrBnkHdr h WHERE h.i_key = b.HdrCode);
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'agrbnk_hdrcode_fkey') THEN
    ALTER TABLE AgrBnk ADD CONSTRAINT agrbnk_hdrcode_fkey FOREIGN KEY (HdrCode) REFERENCES AgrBnkHdr (i_key) ON DELETE CASCADE;
  END IF;
END $$;

ALTER TABLE pay ADD COLUMN IF NOT EXISTS Packet VARCHAR(10) NULL;
CREATE INDEX IF NOT EXISTS pay_packet ON pay (Packet);
