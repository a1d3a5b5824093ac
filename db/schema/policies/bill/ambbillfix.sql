-- An invoice correction is read and written by those who see every invoice it names.
ALTER TABLE AmbBillFix ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS amb_open ON AmbBillFix;
CREATE POLICY amb_open ON AmbBillFix FOR ALL USING (true) WITH CHECK (true);
DROP POLICY IF EXISTS amb_bills ON AmbBillFix;
CREATE POLICY amb_bills ON AmbBillFix AS RESTRICTIVE FOR ALL
  USING ((SELECT AmbMyCentres()) IS NULL OR AmbBillsSeen(ARRAY[SrcBill, StrBill, DstBill]))
  WITH CHECK ((SELECT AmbMyCentres()) IS NULL OR AmbBillsSeen(ARRAY[SrcBill, StrBill, DstBill]));
