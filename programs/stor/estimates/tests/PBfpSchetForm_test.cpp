// The bill for payment printed as "Счет" over fixture bills, read back from the recorded pages
// and from the form's own tables.
#include "AmbDatabase.h"
#include "AmbPreviewBox.h"
#include "AmbSqlIniFile.h"
#include "FakePrinterBackend.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "MTable.h"
#include "PBfpSchetForm.h"
#include "PgConnection.h"
#include "PrintFormFixture.h"
#include "PrSchetForm.h"
#include "PreviewForm.h"
#include "PrintTestSupport.h"
#include "PrnGridStruct.h"
#include "Prompter.h"
#include "ReportConfig.h"
#include "SystemPrinter.h"
#include "TestDatabase.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using namespace prtest;

namespace {

QString U(const char* S) { return QString::fromUtf8(S); }

// Bill 80 (2013): supplier 8501 shipping itself, buyer 8601, a consignee without a reference row,
// contract 8090; block 800 with materials coded 10 and 2, a fee of 0.5 % and a tax of 20 %.
// Bill 81 (2014): no contract, one block without lines.
const char* kBills =
    "DELETE FROM Firm WHERE code IN (8501, 8601);"
    "INSERT INTO Firm (code, shifr, name, Inn, Account, NameBank, MFO, Kabank, address, Phone, City, Okato, Oktmo, Okpo) VALUES"
    " (8501, 'S', 'ООО Подрядчик', '7300000081', '40702810000000000081', 'ПАО Банк', '047308602', '30101810000000000602',"
    "  'г. Ульяновск, ул. Гончарова, 8', '44-44-44', 'Ульяновск', '73401000000', '73701000', '11111111'),"
    " (8601, 'B', 'МБОУ Школа № 8', '7325000081', '40201810000000000089', 'Отделение Ульяновск', '047308001', NULL,"
    "  'г. Ульяновск, ул. Ленина, 8', NULL, 'Ульяновск', NULL, NULL, NULL);"
    "DELETE FROM SmCnt WHERE CntKey = 8090;"
    "INSERT INTO SmCnt (CntKey, Kind, CorSpr, CorCode, RegNum, RegDate) VALUES (8090, 1, 1, 8601, 'Д-80', '2013-02-01');"
    "DELETE FROM reference WHERE code IN (8801, 8802);"
    "INSERT INTO reference (code, type, shifr, name) VALUES (8801, 'Виды', 'W', 'Монтаж сигнализации'), (8802, 'ед.изм.', 'шт', 'шт');"
    "DELETE FROM Nomenclature WHERE keynom IN (8011, 8012);"
    "INSERT INTO Nomenclature (keynom, shifr, name) VALUES (8011, '10', 'Датчик движения'), (8012, '2', 'Кабель');"
    "DELETE FROM Fee WHERE keyfee = 8021; INSERT INTO Fee (keyfee, shifr, name) VALUES (8021, 'F', 'Накладные');"
    "DELETE FROM Tax WHERE keytax = 8031; INSERT INTO Tax (keytax, shifr, name) VALUES (8031, 'T', 'НДС');"
    "INSERT INTO bfpbill (keybill, NumReg, DateReg, SprRec, CodeRec, SprPay, CodePay, SprSrc, CodeSrc, SprDst, CodeDst,"
    " namedst, namepay, comm, BClasCode, SprCnt, CodeCnt) VALUES"
    " (80, '17', '2013-12-30', 1, 8501, 1, 8601, 1, 8501, 1, 99999, 'Склад заказчика', NULL, 'Монтаж по смете', '30211301', 601, 8090),"
    " (81, '18', '2014-01-15', 1, 8501, 1, 99999, 0, 0, 0, 0, NULL, 'Иванов И.И.', NULL, NULL, NULL, NULL);"
    "INSERT INTO bfpblock (keyblc, keybill, CodeType) VALUES (800, 80, 8801), (810, 81, 8801);"
    "INSERT INTO bfplsn (keyblc, keybill, codenom, edizm, cnt, cost, sumall) VALUES"
    " (800, 80, 8011, 8802, 2, 400, 800), (800, 80, 8012, 8802, 1.5, 133.3333, 200);"
    "INSERT INTO bfplsf (keyblc, keybill, codefee, Operation, Argument, sumall) VALUES (800, 80, 8021, '%', 0.5, 5);"
    "INSERT INTO bfplst (keyblc, keybill, codetax, Operation, Argument, sumall) VALUES (800, 80, 8031, '%', 20, 201);"
    "UPDATE bfpblock SET keyblc = keyblc WHERE keybill IN (80, 81);"
    "UPDATE bfpbill SET keybill = keybill WHERE keybill IN (80, 81);";

// Each test loads the bills over its own connection, prints one through the configured report,
// then checks two things: the texts recorded on the preview pages and the tables and cells of the
// form that was printed. Cfg is borrowed from SchetConfig() and is not deleted here.
class PBfpSchetFormTest : public amb::test::PrintFormTest {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // The script stores sums on the lines but none on blocks or bills, so an expected total such
    // as 1206,00 has to be derived from the lines.
    Admin->Exec(U(kBills));
    OpenPrintEnvironment();
    // A fatal assertion inside a called function ends that function alone, so its failure has to
    // be asked for here before SetUp goes on.
    if (HasFatalFailure()) return;
    Cfg = SchetConfig();
    Cfg->Orientation = 0;
    Cfg->CountFromUser = false;
  }
  void TearDown() override {
    // Tests may change the orientation on a configuration object the fixture does not own, so it
    // goes back to the value SetUp starts from.
    Cfg->Orientation = 0;
    ClosePrintEnvironment();
  }
  // Prints bill Key on Form and gives back the texts of the recorded pages.
  QStringList Print(int Key, TPBfpSchetForm* Form) {
    // Form stays with the caller, who can read its tables and cells after the printing. EXPECT is
    // needed here: a gtest ASSERT returns without a value and does not compile in a function that
    // returns a list.
    EXPECT_TRUE(Cfg->PrintReport([] { return std::make_unique<TPBfpSchetForm>(); }, Key, true, true, Form));
    QStringList texts;
    // Texts of all pages go into one flat list, so a check on it does not tell which page a text
    // came from.
    for (int i = 0; i < P().PageCount(); ++i) texts << Texts(Walk(P().GetPagePicture(i)));
    return texts;
  }
  QString Title(TPBfpSchetForm& Form, const char* Field) {
    // Printing may leave the cursor elsewhere, so the first title record is selected before the
    // field is read.
    Form.MTitle->First();
    return Form.MTitle->FieldByName(QString::fromLatin1(Field))->AsString();
  }
  TPrinterPreview& P() { return *Box.Printer(); }

  std::unique_ptr<amb::pg::PgConnection> Admin;
  // Being a member, the fake backend with its single printer exists before SetUp opens the print
  // environment.
  TFakePrinterBackend Office{{Printer("Office")}};
  TRepCfg* Cfg = nullptr;
};

// Two bills cover both sources of each title value. Bill 80 has no payer text, so the name comes
// from row 8601 of Firm; its consignee 99999 has no such row, so the bill's namedst is shown. The
// contract number and date come through CodeCnt 8090.
TEST_F(PBfpSchetFormTest, TitleOfEachBill) {
  const struct {
    int Key;
    const char* NumDem;
    const char* NameDst;
    const char* NamePay;
    // Both bills have supplier 8501, whose row holds both codes. The expected caption and code
    // therefore depend on the bill: ОКАТО for the one dated 2013-12-30, ОКТМО for the one dated
    // 2014-01-15.
    const char* Territory;
    const char* Code;
    std::vector<const char*> Printed;
  } cases[] = {
      {80, "Д-80", "Склад заказчика", "МБОУ Школа № 8", "ОКАТО", "73401000000",
       {"Он же", "30 декабря 2013г.", "01.02.2013", "Монтаж по смете", "1206,00"}},
      // No contract, a payer without a reference row: the bill's own text.
      {81, "", "", "Иванов И.И.", "ОКТМО", "73701000", {"15 января 2014г.", "0,00"}},
  };
  for (const auto& c : cases) {
    TPBfpSchetForm form;
    const QStringList texts = Print(c.Key, &form);
    // Joining lets a substring search find a value printed inside a longer text, such as a date
    // within a sentence.
    const QString joined = texts.join(QLatin1Char('|'));
    EXPECT_EQ(Title(form, "NumDem"), U(c.NumDem)) << c.Key;
    EXPECT_EQ(Title(form, "NameDst"), U(c.NameDst)) << c.Key;
    EXPECT_EQ(Title(form, "NamePay"), U(c.NamePay)) << c.Key;
    EXPECT_EQ(form.LTerritoryCaption->Caption(), U(c.Territory)) << c.Key;
    EXPECT_EQ(form.LTerritory->Caption(), U(c.Code)) << c.Key;
    if (c.Key == 81) {
      EXPECT_TRUE(form.LDateDem->Caption().isEmpty());
    }
    for (const char* s : c.Printed) EXPECT_TRUE(joined.contains(U(s))) << c.Key << " " << s << "\n" << joined.toStdString();
  }
}

// N ranks the rows inside a block: 0 the block itself, 1 materials, 2 fees, 3 taxes. The block row
// shows 800 + 200 + 5 = 1005 without the tax; the tax of 201 makes the bill's total 1206.
// Materials follow their code as a number: 2 comes before 10, though 10 was inserted first and
// would also sort first as text.
TEST_F(PBfpSchetFormTest, LinesBlockByBlock) {
  TPBfpSchetForm form;
  const QStringList texts = Print(80, &form);
  const struct {
    int N;
    const char* Shifr;
    const char* Name;
    const char* Sum;
  } rows[] = {{0, "", "Монтаж сигнализации", "1005,00"},
              {1, "2", "Кабель", "200,00"},
              {1, "10", "Датчик движения", "800,00"},
              {2, "F", "Накладные", "5,00"},
              {3, "T", "НДС", "201,00"}};
  TMTable* d = form.MDetail.get();
  // The loop below moves one record per expected row, so a different count has to stop the test
  // first.
  ASSERT_EQ(d->RecordCount(), int(std::size(rows)));
  d->First();
  for (const auto& r : rows) {
    EXPECT_EQ(d->FieldByName(QStringLiteral("N"))->AsInteger(), r.N) << r.Name;
    EXPECT_EQ(d->FieldByName(QStringLiteral("Shifr"))->AsString().trimmed(), U(r.Shifr)) << r.Name;
    EXPECT_EQ(d->FieldByName(QStringLiteral("Name"))->AsString(), U(r.Name));
    // DisplayText is compared, not the number, so the two decimals and the comma are checked as
    // well.
    EXPECT_EQ(d->FieldByName(QStringLiteral("SumAll"))->DisplayText(), U(r.Sum)) << r.Name;
    d->Next();
  }
  const QString joined = texts.join(QLatin1Char('|'));
  // The block's quantity is its materials' (3.5); a fee of 0.5 % prints without its leading zero (the suite's decimal comma).
  for (const char* s : {"3,5", ",5%", "20%", "133,33", "1206,00"})
    EXPECT_TRUE(texts.contains(U(s))) << s << "\n" << joined.toStdString();
  // QStringList::contains matches whole elements, so the ",5%" found above cannot have been part
  // of "0,5%"; this line rules out the longer form as a text of its own.
  EXPECT_FALSE(texts.contains(QStringLiteral("0,5%")));
}

TEST_F(PBfpSchetFormTest, LandscapeWidensTheNameColumn) {
  // Kept outside the loop because every pass builds a new form: the portrait pass (1) records the
  // measures that the landscape pass (2) is compared with, so portrait must run first.
  int portraitName = 0, portraitSum = 0;
  for (int orientation : {1, 2}) {
    Cfg->Orientation = quint8(orientation);
    TPBfpSchetForm form;
    Print(80, &form);
    // A bill for payment has no gross weight: its column is always given to the name.
    EXPECT_TRUE(form.CBrt->isHidden());
    // The unit and quantity close the gap up to the price; no cells overlap.
    EXPECT_EQ(form.CName1->x() + form.CName1->width(), form.CEdIzm->x()) << orientation;
    EXPECT_EQ(form.CEdIzm->x() + form.CEdIzm->width(), form.CCnt->x()) << orientation;
    EXPECT_EQ(form.CCnt->x() + form.CCnt->width(), form.CCost->x()) << orientation;
    if (orientation == 1) {
      portraitName = form.CName1->width();
      portraitSum = form.CSum->x();
      continue;
    }
    // The name column takes the whole gain: it grows by 200 and the sum column moves right by the
    // same 200, while the code column stays at the left edge.
    EXPECT_EQ(form.CName1->width(), portraitName + 200);
    EXPECT_EQ(form.CName2->width(), portraitName + 200);
    EXPECT_EQ(form.CSum->x(), portraitSum + 200);
    EXPECT_EQ(form.CShifr->x(), 0);
  }
}

// Takes the route without a prepared form: PrintBfpBill gets just the key, and the result is
// judged from the PDF file itself.
TEST_F(PBfpSchetFormTest, JournalPrintToPdf) {
  const QString pdf = Temp.filePath(QStringLiteral("bfp.pdf"));
  P().PdfFileName = pdf;
  PrnDefaultShowPreview = [] { return true; };
  PrintBfpBill(80);
  // The hook is a global and the file name belongs to the preview's printer, so both are cleared
  // as soon as the printing is over, before any assertion can leave the test.
  PrnDefaultShowPreview = nullptr;
  P().PdfFileName.clear();
  ASSERT_TRUE(QFile::exists(pdf));
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(60000));
  // The -layout option keeps columns apart with runs of spaces; simplified() reduces these and the
  // line breaks to single spaces, so phrases of several words can match.
  const QString got = QString::fromUtf8(text.readAllStandardOutput()).simplified();
  for (const char* s : {"Счет №", "Монтаж сигнализации", "Датчик движения", "Он же", "Итого:", "1206,00"})
    EXPECT_TRUE(got.contains(U(s))) << s << "\n" << got.toStdString();
  QProcess png;
  // Renders the first page at 90 dpi into the screenshots folder; its look is not compared with
  // anything.
  png.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("90"),
                                         QStringLiteral("-singlefile"), pdf,
                                         amb::test::screensFolder() + QStringLiteral("/bfp-print")});
  ASSERT_TRUE(png.waitForFinished(60000));
}

TEST(SchetBySchetCfg, RegisteredOnce) {
  RegisterSchetBySchetCfg();
  TRepCfg* cfg = RepCfgList().FindCfg(QStringLiteral("SchetBySchet"));
  ASSERT_TRUE(cfg);
  EXPECT_EQ(cfg->Caption, QStringLiteral("Счет"));
  RegisterSchetBySchetCfg();
  // Comparing pointers shows that a repeated registration leaves the configuration found by name
  // in place, so a pointer obtained earlier still refers to the same object.
  EXPECT_EQ(RepCfgList().FindCfg(QStringLiteral("SchetBySchet")), cfg);
}

}  // namespace
