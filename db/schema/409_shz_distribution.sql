-- Distribution of charged depreciation by cost codes: the document's centre, the filled-line
-- mark, the fill under the register's lock, and the charges freed with their line or document.

ALTER TABLE MfShzHdr ADD COLUMN IF NOT EXISTS Reg SMALLINT NULL;
ALTER TABLE MfShzLst ADD COLUMN IF NOT EXISTS IsAuto SMALLINT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS mfloss_shzdoc ON MFLoss (ShzDocCode);
CREATE INDEX IF NOT EXISTS mfshzlst_hdr ON MfShzLst (HdrCode);
