// The invoice of a movement document printed to PDF and read back as text.
#include "../../../../common/bill/tests/BillPrintFixture.h"

#include "DocBill.h"

using namespace billprint;

namespace {

// Document 77 reaches bill 5 through the TblToTbl row of Kind 2. The two lines add up to 1000 +
// 250.5 = 1250.5, which the form prints as "1250,50", and the tax sum of 0 has to appear as the
// words "(НДС не облагается)".
TEST_F(BillPrintTest, AnAssetDocumentsInvoiceNamesItsPartiesLinesAndTotalsWithoutTax) {
  Bill("DELETE FROM TblToTbl; DELETE FROM MfMoveDoc;"
       "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, NumTrb, DateTrb, SprRec, CodeRec, SprPay, CodePay, SprSrc, CodeSrc,"
       " SprDst, CodeDst) VALUES (5, 1, '21', '2026-02-10', 'П-3', '2026-02-10', 1, 501, 1, 601, 1, 501, 1, 601);"
       "INSERT INTO listblc (keyblc, keybill, Name, SumAll, SumBase, SumTax) VALUES (51, 5, 'Основные средства', 1250.5, 1250.5, 0);"
       "INSERT INTO listnom (keylsn, keybill, keyblc, CodeNom, EdIzm, Quantity, Cost, SumAll) VALUES"
       " (501, 5, 51, 1, 11, 1, 1000, 1000), (502, 5, 51, 2, 11, 1, 250.5, 250.5);"
       "INSERT INTO MfMoveDoc (i_key, FlgDir, DocNum, DocDate, Reg) VALUES (77, 1, 'П-3', '2026-02-10', 20);"
       "INSERT INTO TblToTbl (ARM, SrcTbl, SrcID, DstTbl, DstID, Kind) VALUES ('assets', 'mfmovedoc', 77, 'bill', 5, 2);");
  P().PdfFileName = Temp.filePath(QStringLiteral("doc_sf.pdf"));
  ASSERT_TRUE(PrintDocInvoice(77, true, false));
  P().PdfFileName.clear();
  const QStringList texts = Printed();
  for (const char* s : {"Бумага офисная", "Ручка шариковая", "Россия", "(НДС не облагается)", "1250,50"})
    EXPECT_TRUE(texts.contains(U(s))) << s << "\n" << texts.join(QLatin1Char('|')).toStdString();
  // Checks the text of the same PDF again, this time with the heading and both parties, and names
  // a picture for it.
  PdfTextAndPng(Temp.filePath(QStringLiteral("doc_sf.pdf")), QStringLiteral("asset_doc_invoice"),
                {U("СЧЕТ-ФАКТУРА № 21"), U("Общество с ограниченной ответственностью Продавец"), U("МБОУ Школа № 1"),
                 U("Бумага офисная"), U("(НДС не облагается)"), U("1250,50")});
}

TEST_F(BillPrintTest, ADocumentWithoutInvoiceIsNotPrinted) {
  // With the links gone document 78 has no invoice, so printing must stop at a message and return
  // false. The OK is queued first because the message is answered from the script while
  // PrintDocInvoice is still running.
  Bill("DELETE FROM TblToTbl;");
  Prompter.Answer(IDOK);
  EXPECT_FALSE(PrintDocInvoice(78, true, false));
  EXPECT_EQ(Prompter.Texts(), QStringList{U("Печать возможна только по созданным Счет-фактурам.")});
}

}  // namespace
