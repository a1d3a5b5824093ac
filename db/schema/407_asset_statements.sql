-- The statements read the snapshots of one month or of a period of months across all cards.
CREATE INDEX IF NOT EXISTS mfloss_month ON MFLoss (CalcMY);
