// The payment requirement's texts as tables, its settings and window, the requirement printed
// from a caller's row, and both recall letters over fixture bills.
#include "SetlPrintFixture.h"

#include "BilUtils.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "Firm.h"
#include "SetlParameters.h"
#include "PltTrbForms.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

using namespace setlprint;

namespace {

// kMarch5 serves as the date of the document or letter, kFeb1 as the contract date.
// RequirementDateLabel also uses kFeb1 as the asked date, so the label shows which of the two was
// taken.
const TDateTime kMarch5 = TDateTime::EncodeDate(2021, 3, 5);
const TDateTime kFeb1 = TDateTime::EncodeDate(2021, 2, 1);

// The tests either call the text functions directly, print a requirement through PrintRequirement
// from a row they supply, or print recall letters that read bills from the database.
class PltTrbFormsTest : public SetlPrintTest {
protected:
  void SetUp() override {
    SetlPrintTest::SetUp();
    // The configurations sit in a shared list and the tests write to their fields, so both are put
    // back to the plain state here; otherwise a result would depend on which test ran before.
    for (const char* n : {"PltTreb", "PltTrebA"}) {
      TRepCfgPltTrb* cfg = RequirementConfig(U(n));
      cfg->RefSF = cfg->DopCommed = cfg->AskDateDoc = false;
      cfg->DateFmt = 0;
    }
  }
  // The requirement of a row that a caller fills.
  void PrintRequirement(TPPltTrbForm& F, TDateTime Date, const QString& Fix) {
    // The row is filled between PreparePrint and PrintDocument, the place where a caller supplies
    // its data. A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_TRUE(F.PreparePrint());
    F.SetDocKey(21);
    // Accept is false and both number and date are given, so PayCond becomes "Без акцепта.
    // Согласно договору №Д-7 от 01.02.2021г.", which the printing tests look for.
    FillRow(F.MTitle, {{"NumReg", Variant(U("12"))},
                       {"DateReg", Variant(Date)},
                       {"SumDoc", Variant(M("1180"))},
                       {"NamePay", Variant(U("МБОУ Школа № 1"))},
                       {"NameRec", Variant(U("ООО Охрана"))},
                       {"InnRec", Variant(U("7300000011"))},
                       {"PayCond", Variant(RequirementConditionText(U("Д-7"), false, kFeb1))},
                       {"Fix", Variant(Fix)}});
    F.PrintDocument();
  }
};

TEST_F(PltTrbFormsTest, PurposeAndConditionTexts) {
  TRepCfgPltTrb* cfg = RequirementConfig(U("PltTreb"));
  // The flag and a number that is not blank after trimming decide whether there is any reference;
  // date and sum then drop out separately when zero. The result starts with a space because it is
  // appended to the purpose line: " 15 " with sum 0 gives " По счет-фактуре № 15 от 05.03.2021г.".
  const struct {
    const char* Case;
    bool RefSF;
    const char* NumReg;
    TDateTime DateReg;
    const char* SumDoc;
    const char* Expected;
  } references[] = {
      {"off", false, "15", kMarch5, "1180", ""},
      {"empty number", true, "  ", kMarch5, "1180", ""},
      {"no sum", true, " 15 ", kMarch5, "0", " По счет-фактуре № 15 от 05.03.2021г."},
      {"no date", true, "15", TDateTime(), "1180", " По счет-фактуре № 15 на сумму 1180,00"},
      {"all", true, "15", kMarch5, "1180.5", " По счет-фактуре № 15 от 05.03.2021г. на сумму 1180,50"},
  };
  for (const auto& c : references) {
    cfg->RefSF = c.RefSF;
    EXPECT_EQ(InvoiceReferenceText(cfg, U(c.NumReg), c.DateReg, M(c.SumDoc)), U(c.Expected)) << c.Case;
  }
  // The tax decides first: zero tax gives "НДС не облагается" even at a rate of 20. A zero rate
  // with a tax only loses the bracketed percent, and a fractional rate is written with a comma,
  // 10.5 as 10,5%.
  const struct {
    double Rate;
    const char* Tax;
    const char* Expected;
  } vat[] = {
      {20, "200", "В т.ч. НДС(20%)=200,00"},
      {10.5, "50", "В т.ч. НДС(10,5%)=50,00"},
      {0, "180", "В т.ч. НДС=180,00"},
      {20, "0", "НДС не облагается"},
  };
  for (const auto& c : vat) EXPECT_EQ(VatClauseText(c.Rate, M(c.Tax)), U(c.Expected)) << c.Expected;
  // "Без акцепта" needs all three: a number that is not blank, Accept false and a date. If one is
  // missing, the text falls back to "С акцептом".
  const struct {
    const char* Num;
    bool Accept;
    TDateTime Date;
    const char* Expected;
  } conditions[] = {
      {"12", true, kFeb1, "С акцептом"},
      {"12", false, TDateTime(), "С акцептом"},
      {" ", false, kFeb1, "С акцептом"},
      {" 12 ", false, kFeb1, "Без акцепта. Согласно договору №12 от 01.02.2021г."},
  };
  for (const auto& c : conditions)
    EXPECT_EQ(RequirementConditionText(U(c.Num), c.Accept, c.Date), U(c.Expected)) << c.Expected;

  // The whole purpose: the bill's line, the reference, the comment, CR LF, the clause.
  cfg->RefSF = true;
  cfg->DopCommed = true;
  QString period;
  // The bill's line is taken from BillPurposeText with the same arguments, so this check pins down
  // only what RequirementPurposeText adds to it. The period is an output that is not needed here.
  const QString line = BillPurposeText(U("guard"), false, 3, 2021, U("Д-7"), kFeb1, TDateTime(), TDateTime(), QString(), period);
  // The reference carries the total of 1200,00 and the closing clause the tax of 200,00. The
  // comment is read from the settings, so the check follows whatever text is configured.
  EXPECT_EQ(RequirementPurposeText(cfg, U("guard"), false, QString(), 20, M("200"), M("1200"), kMarch5, U("15"), TDateTime(),
                                   TDateTime(), kFeb1, U("Д-7"), 2021, 3),
            line + U(" По счет-фактуре № 15 от 05.03.2021г. на сумму 1200,00 ") + PltTrebPorAddPP().DemandComment +
                U("\r\nВ т.ч. НДС(20%)=200,00"));
}

TEST_F(PltTrbFormsTest, ConfigurationsAndTheirWindow) {
  for (const auto& [name, caption] : {std::pair{"PltTrebA", "Платежное требование с акцептом"},
                                      std::pair{"PltTreb", "Платежное требование без акцепта"},
                                      std::pair{"PltTrbStr", "Отзыв платежного требования"}})
    EXPECT_EQ(RepCfgList().CfgByName(U(name))->Caption, U(caption)) << name;
  // An earlier "PltTrebA" of another class is replaced; an earlier "PltTrbStr" stays.
  RepCfgList().RemoveCfg(U("PltTrebA"));
  RepCfgList().AddCfg(nullptr, U("PltTrebA"))->Caption = U("чужой");
  RepCfgList().RemoveCfg(U("PltTrbStr"));
  // The pointer is kept so that the check below can tell the same object from a new one under the
  // same name.
  TRepCfg* own = RepCfgList().AddCfg(nullptr, U("PltTrbStr"));
  RegisterRequirementConfigs();
  EXPECT_TRUE(RequirementConfig(U("PltTrebA")));
  EXPECT_EQ(RepCfgList().CfgByName(U("PltTrebA"))->Caption, U("Платежное требование с акцептом"));
  EXPECT_EQ(RepCfgList().FindCfg(U("PltTrbStr")), own);
  // Removing the plain entry and registering again puts the standard recall configuration back
  // into the shared list for the tests that follow.
  RepCfgList().RemoveCfg(U("PltTrbStr"));
  RegisterRequirementConfigs();

  // The window: a ticked box is stored, a default value removes its key.
  TRepCfgPltTrb* cfg = RequirementConfig(U("PltTreb"));
  // The key has to exist before the window opens, otherwise its absence afterwards would not prove
  // that unticking removed it.
  cfg->DopCommed = true;
  cfg->Save();
  EXPECT_TRUE(SettingsStore()->ValueExists(U("PltTreb"), U("DopCommed")));
  // The handler must be in place before Setup, which blocks in the modal window until the handler
  // presses OK.
  amb::test::onModal([](QWidget* W) {
    auto* f = dynamic_cast<TFormPltTrb*>(W);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->EOrientation->isHidden());
    EXPECT_TRUE(f->EDopCommed->isChecked());
    // A click toggles the box: RefSF starts off from SetUp and goes on, DopCommed was set above
    // and goes off. AskDateDoc stays untouched as the control.
    f->ERefSF->click();
    f->EDopCommed->click();
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + U("/setl_requirement_settings.png")));
    f->findChild<QPushButton*>(U("BtnOk"))->click();
  });
  ASSERT_TRUE(cfg->Setup());
  EXPECT_TRUE(cfg->RefSF);
  EXPECT_FALSE(cfg->DopCommed);
  EXPECT_FALSE(cfg->AskDateDoc);
  // Only a value that differs from its default has a key, so of the three settings RefSF alone is
  // left in the store.
  EXPECT_TRUE(SettingsStore()->ValueExists(U("PltTreb"), U("RefSF")));
  EXPECT_FALSE(SettingsStore()->ValueExists(U("PltTreb"), U("DopCommed")));
  EXPECT_FALSE(SettingsStore()->ValueExists(U("PltTreb"), U("AskDateDoc")));
  // Saving the default takes the key out again, so the ticked box does not stay behind in the
  // settings store.
  cfg->RefSF = false;
  cfg->Save();
}

TEST_F(PltTrbFormsTest, RequirementDateLabel) {
  // DateFmt picks between 05.03.2021 and 05 марта 2021г.; an asked date replaces the row's date,
  // and a zero date leaves the label empty instead of printing a date of zero.
  const struct {
    const char* Case;
    int DateFmt;
    bool Asked;
    TDateTime Date;
    const char* Expected;
  } cases[] = {
      {"short", 0, false, kMarch5, "05.03.2021"},
      {"long", 1, false, kMarch5, "05 марта 2021г."},
      {"asked date", 0, true, kMarch5, "01.02.2021"},
      {"zero", 1, false, TDateTime(), ""},
  };
  for (const auto& c : cases) {
    RequirementConfig(U("PltTreb"))->DateFmt = quint8(c.DateFmt);
    TPPltTrbForm form;
    // DocDate is filled in all cases but counts only when DocDateAsked is set: "short" has to show
    // March 5 although DocDate holds February 1.
    form.DocDateAsked = c.Asked;
    form.DocDate = kFeb1;
    PrintRequirement(form, c.Date, U("Оплата за охрану"));
    EXPECT_EQ(form.LDate->Caption(), U(c.Expected)) << c.Case;
    const QStringList texts = PageTexts(0);
    EXPECT_TRUE(texts.contains(U("Без акцепта. Согласно договору №Д-7 от 01.02.2021г."))) << c.Case;
    EXPECT_TRUE(texts.contains(U("Оплата за охрану"))) << c.Case;
    EXPECT_TRUE(texts.contains(U("7300000011"))) << c.Case;
  }
}

TEST_F(PltTrbFormsTest, RecallOfOneRequirement) {
  // Key 99 must end without a letter, not with one whose fields are blank.
  PrintRequirementRecall(99, kMarch5);
  EXPECT_EQ(P().PageCount(), 0);
  // Kopecks follow a hyphen, and a whole sum ends in "=": 1500.50 becomes 1500-50 and 1500 becomes
  // 1500=.
  const struct {
    const char* Sum;
    const char* Text;
  } cases[] = {{"1500.50", "1500-50"}, {"1500", "1500="}};
  for (const auto& c : cases) {
    // The recall takes only a key and a date, so the sum has to be changed in the bill itself.
    Admin->Exec(U("UPDATE bill SET SumPrc = %1 WHERE keybill = 21").arg(U(c.Sum)));
    PrintRequirementRecall(21, kMarch5);
    // One page after the second pass as well: each letter is a document of its own and does not
    // add to the previous one.
    ASSERT_EQ(P().PageCount(), 1) << c.Sum;
    // The letter's sentences can be split over several text items, so they are joined and runs of
    // spaces squeezed before whole phrases are searched for.
    const QString letter = PageTexts(0).join(QLatin1Char(' ')).simplified();
    EXPECT_TRUE(letter.contains(U("ООО Охрана просит отозвать платежное требование № 12 от 29.02.2012 года Областное")))
        << letter.toStdString();
    EXPECT_TRUE(letter.contains(U("на сумму ") + U(c.Text) + U(" руб. с расчетного счета № 40603810000000000111.")))
        << letter.toStdString();
    EXPECT_TRUE(letter.contains(U("Управляющему банком клиента"))) << letter.toStdString();
  }
}

TEST_F(PltTrbFormsTest, RecallOfAList) {
  SetCurrentFirmCode(501);
  // With number 09 bill 22 comes before bill 21, the reverse of the order in the list passed
  // below, so the result shows that the letter sorts by number.
  Admin->Exec(U("UPDATE bill SET NumReg = '09' WHERE keybill = 22"));
  int previews = 0;
  Box.OnBeforeOpenPreview = [&previews] { ++previews; };
  // Preview is switched off on purpose: the opening counted below then comes from the letter
  // itself, and the mode must be off again afterwards.
  P().PreviewMode = false;
  // One bad element rejects the whole list; the valid 21 in front of it is not printed alone.
  PrintRequirementRecallList(U("21, x"), kMarch5);
  EXPECT_EQ(previews, 0);
  // The letter always opens in the preview and goes to the bank of the first bill by number.
  PrintRequirementRecallList(U("21,22"), kMarch5);
  EXPECT_EQ(previews, 1);
  EXPECT_FALSE(P().PreviewMode);
  const QStringList texts = PageTexts(0);
  const QString letter = texts.join(QLatin1Char(' ')).simplified();
  EXPECT_TRUE(letter.contains(U("ООО Охрана просит отозвать платежные требования:"))) << letter.toStdString();
  EXPECT_TRUE(letter.contains(U("Управляющему отделением Петрову П.П."))) << letter.toStdString();
  // Both numbers must be present before their order is compared, because indexOf gives -1 for a
  // missing text and -1 would pass as "earlier".
  ASSERT_TRUE(texts.contains(U("№ 09")) && texts.contains(U("№ 12")));
  EXPECT_LT(texts.indexOf(U("№ 09")), texts.indexOf(U("№ 12")));
  EXPECT_TRUE(texts.contains(U("от 29.02.2012")));
  EXPECT_TRUE(texts.contains(U("40201810000000000009")));

  const QString pdf = Temp.filePath(QStringLiteral("recall.pdf"));
  P().PdfFileName = pdf;
  PrintRequirementRecallList(U("21,22"), kMarch5);
  P().PdfFileName.clear();
  PdfTextAndPng(pdf, QStringLiteral("setl_requirement_recall_list"),
                {U("просит отозвать платежные требования:"), U("Плательщик"), U("Счет плательщика"), U("№ 09")});
}

TEST_F(PltTrbFormsTest, RequirementToPdf) {
  const QString pdf = Temp.filePath(QStringLiteral("req.pdf"));
  RequirementConfig(U("PltTreb"))->DateFmt = 1;
  TPPltTrbForm form;
  P().PdfFileName = pdf;
  QString period;
  // The purpose is put together as for a real bill: its line, CR LF, then the clause. 196.67 is
  // the 20% tax contained in the row's 1180, as 1180 * 20 / 120 = 196.67.
  PrintRequirement(form, kMarch5,
                   BillPurposeText(U("guard"), false, 3, 2021, U("Д-7"), kFeb1, TDateTime(), TDateTime(), QString(), period) +
                       U("\r\n") + VatClauseText(20, M("196.67")));
  P().PdfFileName.clear();
  PdfTextAndPng(pdf, QStringLiteral("setl_requirement_0401061"),
                {U("0401061"), U("ПЛАТЕЖНОЕ ТРЕБОВАНИЕ №"), U("05 марта 2021г."), U("В т.ч. НДС(20%)=196,67"),
                 U("Без акцепта. Согласно договору №Д-7")});
}

}  // namespace
