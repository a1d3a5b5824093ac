-- The log of bills sent to the state payments system shows and takes the bills the session sees.
ALTER TABLE BilGisGmp ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS amb_open ON BilGisGmp;
CREATE POLICY amb_open ON BilGisGmp FOR ALL USING (true) WITH CHECK (true);
DROP POLICY IF EXISTS amb_bills ON BilGisGmp;
CREATE POLICY amb_bills ON BilGisGmp AS RESTRICTIVE FOR ALL
  USING ((SELECT AmbMyCentres()) IS NULL OR AmbBillsSeen(ARRAY[BilCode]))
  WITH CHECK ((SELECT AmbMyCentres()) IS NULL OR AmbBillsSeen(ARRAY[BilCode]));
