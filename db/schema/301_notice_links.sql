-- A notice owns its lines and its links to the recipient's documents: they go with it. Quantities
-- and VAT rates are exact decimals, as the sums they make.
DELETE FROM AmbNoticeLst l WHERE NOT EXISTS (SELECT 1 FROM AmbNotice n WHERE n.ID = l.HdrCode);
DELETE FROM AmbNoticeDst d WHERE NOT EXISTS (SELECT 1 FROM AmbNotice n WHERE n.ID = d.HdrCode);

ALTER TABLE AmbNoticeLst ALTER COLUMN Quantity TYPE NUMERIC(28,3) USING round(Quantity::numeric, 3);
ALTER TABLE AmbNoticeLst ALTER COLUMN PrcNDS TYPE NUMERIC(9,4) USING round(PrcNDS::numeric, 4);

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'ambnoticelst_hdr_fk') THEN
    ALTER TABLE AmbNoticeLst ADD CONSTRAINT ambnoticelst_hdr_fk
      FOREIGN KEY (HdrCode) REFERENCES AmbNotice (ID) ON DELETE CASCADE;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conname = 'ambnoticedst_hdr_fk') THEN
    ALTER TABLE AmbNoticeDst ADD CONSTRAINT ambnoticedst_hdr_fk
      FOREIGN KEY (HdrCode) REFERENCES AmbNotice (ID) ON DELETE CASCADE;
  END IF;
END $$;
