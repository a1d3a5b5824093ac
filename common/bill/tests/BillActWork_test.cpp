// The act of work performed, its options window and its settings over fixture bills.
#include "BillPrintFixture.h"
#include "DateEdit.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FormActVR.h"
#include "GuardParams.h"
#include "GuiTest.h"
#include "PrActVRForm.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace billprint;

namespace {

// Bill 21 of executor 501 to client 601 with VAT, 22 without blocks, 23 of contract 7.
const char* kWorkBills =
    "UPDATE Firm SET FIO = 'Петров Петр Петрович', Post = 'Директор' WHERE code = 501;"
    "UPDATE Firm SET FIO = 'Сидорова Анна', Post = NULL WHERE code = 601;"
    "INSERT INTO bill (keybill, NumReg, DateReg, SprSrc, CodeSrc, SprPay, CodePay, SprRec, CodeRec, NumDem, DateDem, SumPrc,"
    " KeyCnt) VALUES"
    " (21, '12', '2023-02-10', 1, 501, 1, 601, 1, 501, 'Д-7', '2012-02-01', 1180, 0),"
    " (22, '13', '2023-02-10', 1, 501, 1, 601, 1, 501, '15', NULL, 500, NULL),"
    " (23, '14', '2023-02-10', 1, 501, 1, 601, 1, 501, '7/2011', '2011-03-01', 100, 7);"
    "INSERT INTO listblc (keyblc, keybill, SumAll, SumBase, SumTax) VALUES (211, 21, 1180, 1000, 180);";

// Each test starts from the same three bills, a cleared configuration and a new options window
// dated 10 February 2023. Cfg points at the shared configuration the program's own code reads, so
// a test that changes it changes the next print; the fixture does not own it.
class BillActWorkTest : public BillPrintTest {
protected:
  void SetUp() override {
    BillPrintTest::SetUp();
    OpenUserSettingsFile();
    Bill(kWorkBills);
    // The ContractTextUnderTheHeading test adds contract rows and switches their use on, so what
    // the probe found in an earlier test must not carry over.
    amb::bill::ForgetAgrTablesProbe();
    Cfg = ActVRCfg();
    Cfg->PrActNum = false;
    Cfg->WorkString.clear();
    Cfg->Ispolnitel.clear();
    // The period comes with the act date: 10 February 2023 gives 1 to 28 February, which the act's
    // period line is later checked against. TearDown gives the window up through
    // FreeActVROptionsForm.
    FormActVR = new TFormActVR(TDateTime::EncodeDate(2023, 2, 10));
  }
  // SignerInOneText and ContentColumnsPresent live outside the fixture object and would keep their
  // values into the next test, so they go back to false here.
  void TearDown() override {
    FreeActVROptionsForm();
    TPrActVRForm::SignerInOneText = false;
    ContentColumnsPresent = false;
    amb::bill::ForgetAgrTablesProbe();
    BillPrintTest::TearDown();
  }
  // The key has to be set before the SQL is built, and the SQL before printing. The form is handed
  // to the caller because the labels are read after the print; a form destroyed here would leave
  // only the recorded pages.
  std::unique_ptr<TPrActVRForm> Act(int Key) {
    auto form = std::make_unique<TPrActVRForm>();
    form->BillKey = Key;
    form->BuildActVRSql();
    form->PrintTwoCopies();
    return form;
  }
  // The amount in words runs over two labels. Joining them keeps the checks independent of where
  // the text is broken.
  static QString SumText(TPrActVRForm& F) { return F.LSum[0]->Caption() + F.LSum[1]->Caption(); }
  TRepCfgActVR* Cfg = nullptr;
};

TEST_F(BillActWorkTest, ActOfWorkTexts) {
  // The two switches are turned on one at a time, so a changed label points at one of them. The
  // number "№ 12" is NumReg of bill 21.
  const struct {
    bool PrActNum;
    bool OneText;
    const char* ActNum;
  } cases[] = {{false, false, ""}, {true, false, "№ 12"}, {false, true, ""}};
  for (const auto& c : cases) {
    Cfg->PrActNum = c.PrActNum;
    TPrActVRForm::SignerInOneText = c.OneText;
    auto a = Act(21);
    EXPECT_EQ(a->LAct->Caption(), U("АКТ"));
    EXPECT_EQ(a->LActNum->Caption(), U(c.ActNum)) << c.PrActNum;
    EXPECT_EQ(a->prLabel8->Caption(), U("сдачи - приемки выполненных работ"));
    // Post and name; a firm without a post starts with the blank.
    EXPECT_EQ(a->LFIORec[0]->Caption(), U("Директор Петров Петр Петрович")) << c.OneText;
    EXPECT_EQ(a->LFIOPay[0]->Caption(), U(" Сидорова Анна")) << c.OneText;
    // With the signer in one text the client name label is hidden; the two signature lines stay
    // the same in either mode.
    EXPECT_EQ(a->LClientName->isHidden(), c.OneText);
    EXPECT_EQ(SumText(*a), U("1180 (Одна тысяча сто восемьдесят рублей 00 копеек) в том числе НДС 180(Сто восемьдесят рублей"
                             " 00 копеек)"));
    // The dates are those of the options window's period, not of the bill, whose own DateDem is in
    // 2012.
    EXPECT_EQ(a->LDatePer->Caption(), U("с \"01\" февраля 2023г. по \"28\" февраля 2023г."));
    EXPECT_EQ(a->LNameRec[0]->Caption(), U("ООО Продавец"));
  }
  // Two acts on the one sheet, a cut line between them.
  ASSERT_EQ(P().PageCount(), 1);
  EXPECT_EQ(Texts(Walk(P().GetPagePicture(0))).count(U("сдачи - приемки выполненных работ")), 2);
  // Bill 22 has no row in listblc, hence no tax to name, and the sum ends with the words for
  // "without VAT".
  EXPECT_TRUE(SumText(*Act(22)).endsWith(U(" без НДС")));
  // A zero date leaves room to write the day, month and year by hand; just the century "20" is
  // printed. This comes after the loop because the window is shared by the prints above.
  FormActVR->ActDate = TDateTime();
  EXPECT_TRUE(Act(22)->LDateCur->Caption().contains(U("20    г.")));
}

TEST_F(BillActWorkTest, ContractTextUnderTheHeading) {
  // AgrKey 7 is the KeyCnt of bill 23, so this heading belongs to that bill alone.
  Admin->Exec(U("DELETE FROM AgrHdr; INSERT INTO AgrHdr (AgrKey, AgrName, ContAkt)"
                " VALUES (7, 'договор', 'сдачи-приемки работ по монтажу сигнализации')"));
  // Off, as in the programs without contracts, the heading stays.
  EXPECT_EQ(Act(23)->prLabel8->Caption(), U("сдачи - приемки выполненных работ"));
  ContentColumnsPresent = true;
  // The act printed just above ran with the flag off, so the probe is repeated before the same
  // bill is expected to show the contract's text.
  amb::bill::ForgetAgrTablesProbe();
  EXPECT_EQ(Act(23)->prLabel8->Caption(), U("сдачи-приемки работ по монтажу сигнализации"));
  // KeyCnt of bill 21 is 0, which matches no contract, so the usual heading remains even with the
  // flag on.
  EXPECT_EQ(Act(21)->prLabel8->Caption(), U("сдачи - приемки выполненных работ"));
}

TEST_F(BillActWorkTest, OptionsBeforeEachPrint) {
  // The period is the act date's month.
  for (const auto& [year, last] : {std::pair{2023, 28}, std::pair{2024, 29}}) {
    TFormActVR w(TDateTime::EncodeDate(year, 2, 10));
    EXPECT_EQ(w.DateBeg, TDateTime::EncodeDate(year, 2, 1));
    EXPECT_EQ(w.DateEnd, TDateTime::EncodeDate(year, 2, last));
  }
  TRepCfg* menu = RepCfgList().FindCfg(U("ActVR"));
  ASSERT_TRUE(menu);
  Cfg->WorkString = U("Ремонт кровли");
  // The handler is set before the print call, because that call does not return until the window
  // is closed.
  amb::test::onModal([](QWidget* w) {
    auto* f = dynamic_cast<TFormActVR*>(w);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->EWork->text(), U("Ремонт кровли"));
    EXPECT_EQ(f->BtnOk->text(), U("Печать"));
    f->EDateCur->SetDate(TDateTime::EncodeDate(2023, 3, 1));
    f->EWork->setText(U("Покраска фасада"));
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + U("/bill_act_work_options.png")));
    f->BtnOk->click();
  });
  ASSERT_TRUE(menu->PrintReport(TPrTitleFormClass(), 21, true, true));
  EXPECT_TRUE(Texts(Walk(P().GetPagePicture(0))).contains(U("Покраска фасада")));
  EXPECT_EQ(FormActVR->ActDate, TDateTime::EncodeDate(2023, 3, 1));
  // An empty works text keeps the last one; the dates of the last print show again.
  Cfg->WorkString.clear();
  amb::test::onModal([](QWidget* w) {
    auto* f = dynamic_cast<TFormActVR*>(w);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->EWork->text(), U("Покраска фасада"));
    EXPECT_EQ(f->EDateCur->Date(), TDateTime::EncodeDate(2023, 3, 1));
    f->BtnCancel->click();
  });
  // Cancelling must return false and print nothing, so the count of recorded pages is taken first
  // and compared afterwards.
  const int pages = P().PageCount();
  EXPECT_FALSE(PrintActVR(21, true, true));
  EXPECT_EQ(P().PageCount(), pages);
}

TEST_F(BillActWorkTest, SettingsWindowAndTheExecutorKeptPerUser) {
  amb::test::onModal([](QWidget* w) {
    auto* f = dynamic_cast<TFormRCActVR*>(w);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->ELMargin->isHidden());
    EXPECT_TRUE(f->EOrientation->isHidden());
    EXPECT_FALSE(f->pPrinter->isHidden());
    f->EWorkString->setText(U("Вывоз мусора"));
    f->EIspolnitel->setText(U("Петров П.П."));
    f->EPrActNum->setChecked(true);
    EXPECT_TRUE(amb::test::grabPng(f, amb::test::screensFolder() + U("/bill_act_work_settings.png")));
    f->BtnOk->click();
  });
  ASSERT_TRUE(Cfg->Setup());
  TAmbIniFile* store = SettingsStore();
  EXPECT_EQ(store->ReadString(U("ActVR"), U("WorkString"), QString()), U("Вывоз мусора"));
  EXPECT_TRUE(store->ReadBool(U("ActVR"), U("PrActNum"), false));
  // The executor's name goes to the user's own file and must not appear in the common store, where
  // the works text and the number switch are kept.
  EXPECT_FALSE(store->ValueExists(U("ActVR"), U("Ispolnitel")));
  EXPECT_EQ(UserSettingsFile()->ReadString(U("ActVR"), U("Ispolnitel"), QString()), U("Петров П.П."));
  // As after a restart.
  Cfg->WorkString.clear();
  Cfg->Ispolnitel.clear();
  Cfg->PrActNum = false;
  // The fields were emptied first, so a value found after Load can have come from storage alone.
  Cfg->Load();
  EXPECT_EQ(Cfg->Ispolnitel, U("Петров П.П."));
  EXPECT_EQ(Act(21)->LIspolnitel->Caption(), U("/ Петров П.П. /"));
  // Empty and false remove their keys.
  Cfg->WorkString.clear();
  Cfg->PrActNum = false;
  Cfg->Ispolnitel.clear();
  Cfg->Save();
  EXPECT_FALSE(store->ValueExists(U("ActVR"), U("WorkString")));
  EXPECT_FALSE(store->ValueExists(U("ActVR"), U("PrActNum")));
  EXPECT_FALSE(UserSettingsFile()->ValueExists(U("ActVR"), U("Ispolnitel")));
}

TEST_F(BillActWorkTest, ActOfWorkToPdf) {
  const QString pdf = Temp.filePath(QStringLiteral("actvr.pdf"));
  P().PdfFileName = pdf;
  // The last argument false prints without showing the window, so the works text is put into its
  // field beforehand.
  FormActVR->EWork->setText(U("Техническое обслуживание оборудования"));
  ASSERT_TRUE(PrintActVR(21, true, false));
  P().PdfFileName.clear();
  PdfTextAndPng(pdf, QStringLiteral("bill_act_work_two_to_a_sheet"),
                {U("сдачи - приемки выполненных работ"), U("Техническое обслуживание оборудования"), U("Работу принял:")});
}

}  // namespace
