// The register of cash-expense requests: the day's payment orders, the caption, and the print
// with its sums in payment-order notation, its total, its title and a second print's total.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPreviewBox.h"
#include "BnkSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "FakePrinterBackend.h"
#include "Firm.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridPlpReestr3.h"
#include "GridPrintParms.h"
#include "PgConnection.h"
#include "PreviewForm.h"
#include "PreviewPrinting.h"
#include "PrintTestSupport.h"
#include "Prompter.h"
#include "SystemPrinter.h"
#include "TestDatabase.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

using namespace prtest;

namespace {

// Qt builds a QString from the bytes named by the call, so the Cyrillic literals here go through
// fromUtf8 and are compared as text, not as bytes.
QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// SetUp seeds the tables through Admin, a connection apart from the application's current
// database, then opens that database and builds the arm the list works under. A test that changes
// rows through Admin later has to call Reopen before the list shows them.
class PlpReestr3Test : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Orders 1 and 2 fall on 15 April and order 3 on the day before. Order 2 also has a time,
    // 10:30, and another account, so it shows up only if the filter takes the whole day and leaves
    // the account aside. The day's sum is 1000 + 250.75 = 1250.75.
    Admin->Exec(U("DELETE FROM AmbIniFile; DELETE FROM plp; DELETE FROM BANKACC WHERE Id = 55; DELETE FROM Firm WHERE code = 811;"
                  "INSERT INTO Firm (code, shifr, name, del) VALUES (811, 'Ш', 'Муниципальное бюджетное учреждение Школа № 5', 0);"
                  "INSERT INTO BANKACC (Id, Account, Comm, Del) VALUES (55, '40702810000000000055', 'Основной', 0);"
                  "INSERT INTO plp (keyplp, numdoc, datereg, sumdoc, Account_Pay) VALUES"
                  " (1, 12, '2026-04-15', 1000, '40702810000000000055'), (2, 11, '2026-04-15 10:30', 250.75, '40702810000000000099'),"
                  " (3, 10, '2026-04-14', 99, '40702810000000000055');"));
    amb::test::OpenCurrentOnTest();
    // TearDown does not free the form list, so a later test may find one already there.
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = 100;
    Bank = static_cast<TBnkSection*>(Arm->AddSection(ArmSectionClass<TBnkSection>(), QStringLiteral("BANK")));
    // The bank section may identify its account by key or by number, and UsesAccCode tells which.
    // Both values stand for the same BANKACC row, the one seeded above.
    Bank->SetCurrentAccount(Bank->UsesAccCode() ? Variant(55) : Variant(QStringLiteral("40702810000000000055")));
    SetCurrentFirmCode(811);
  }
  void TearDown() override {
    // The arm goes before the database, the reverse of the order in SetUp, so its sections are
    // destroyed while the database is still open.
    Arm.reset();
    FreeCurrentDatabase();
  }
  void Open(TGridPlpReestr3& List, int Day) {
    // The filter is set in full before Execute, with AskFilter off, because the list would
    // otherwise start with its question: AskFilter is on by default.
    List.FltDate->SetValue(TDateTime::EncodeDate(2026, 4, Day).Value());
    List.FltDate->SetIsOn(true);
    List.AskFilter = false;
    List.NonModal = true;
    List.Execute();
    QApplication::processEvents();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  std::unique_ptr<TCustomArm> Arm;
  TBnkSection* Bank = nullptr;
};

TEST_F(PlpReestr3Test, DayRowsAndCaption) {
  TGridPlpReestr3 list;
  EXPECT_TRUE(list.AskFilter);
  EXPECT_FALSE(list.FltDate->ToSQL);
  EXPECT_FALSE(list.FltAcc->ToSQL);
  EXPECT_TRUE(list.FltAcc->GetIsOn());
  Open(list, 15);
  // Both orders of the day, whatever their account; the day before stays out.
  EXPECT_EQ(list.GetRecordCount(), 2);
  // The date as dates are written here, whatever the machine's locale.
  EXPECT_EQ(list.windowTitle(), U("Реестр платежных поручений на 15.04.2026"));
  // A new filter value takes effect at the Reopen below. No order is seeded for the 16th, so the
  // list must come out empty.
  list.FltDate->SetValue(TDateTime::EncodeDate(2026, 4, 16).Value());
  list.Reopen();
  EXPECT_EQ(list.GetRecordCount(), 0);
  list.close();
}

TEST_F(PlpReestr3Test, PrintedSumsTotalAndTitle) {
  TPreviewPrinting printing;
  // Prints the list and gathers the texts of the pages the printer box then holds, page by page.
  const auto printed = [&](TGridPlpReestr3& List) {
    List.PrintReport(1);
    QStringList texts;
    for (int i = 0; i < printing.Box.Printer()->PageCount(); ++i) texts << Texts(Walk(printing.Box.Printer()->GetPagePicture(i)));
    return texts;
  };
  {
    TGridPlpReestr3 list;
    auto* parms = dynamic_cast<TGridPrintParms*>(list.PrintParms);
    ASSERT_NE(parms, nullptr);
    EXPECT_TRUE(parms->Totals.Enabled);
    EXPECT_EQ(parms->Orientation, 0);
    // With the preview off, PrintReport can run straight through to the pages that are read back
    // below.
    parms->IsShowPreview = false;
    Open(list, 15);
    QStringList texts = printed(list);
    // Payment-order notation puts a hyphen between roubles and kopecks: 1000 becomes 1000-00,
    // 250.75 becomes 250-75 and the total 1250-75. The account is that of the bank section.
    for (const char* shown : {"Реестр заявок на кассовый расход", "Номер лицевого счета", "40702810000000000055",
                              "« 15 » апреля 2026 г.", "1000-00", "250-75", "1250-75", "ИТОГО", "Главный бухгалтер"})
      EXPECT_TRUE(texts.contains(U(shown))) << shown << ": " << texts.join('|').toStdString();
    // The long firm name may be broken into several texts on the page, so it is looked for in the
    // joined text and not as one item.
    EXPECT_TRUE(texts.join(' ').contains(U("Школа № 5"))) << texts.join('|').toStdString();
    // A second print starts its total anew.
    texts = printed(list);
    EXPECT_TRUE(texts.contains(QStringLiteral("1250-75"))) << texts.join('|').toStdString();
    // 2501-50 is twice 1250.75, the figure a total carried over from the first print would give.
    EXPECT_FALSE(texts.contains(QStringLiteral("2501-50"))) << texts.join('|').toStdString();
    // A whole total is written with "=".
    Admin->Exec(QStringLiteral("UPDATE plp SET sumdoc = 250 WHERE keyplp = 2"));
    list.Reopen();
    texts = printed(list);
    EXPECT_TRUE(texts.contains(QStringLiteral("1250="))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("250-00"))) << texts.join('|').toStdString();
    list.close();
  }
}

// The rows' rules meet the header's and each other's exactly; no cell's background hides a line.
TEST_F(PlpReestr3Test, PrintedTableRulesMeet) {
  TPreviewPrinting printing;
  TGridPlpReestr3 list;
  auto* parms = dynamic_cast<TGridPrintParms*>(list.PrintParms);
  ASSERT_NE(parms, nullptr);
  parms->IsShowPreview = false;
  Open(list, 15);
  list.PrintReport(1);
  ASSERT_GE(printing.Box.Printer()->PageCount(), 1);
  // RulingFaults returns a description of each mismatch it finds on the page, so an empty list is
  // a pass and the joined list serves as the failure message.
  const QStringList faults = RulingFaults(Walk(printing.Box.Printer()->GetPagePicture(0)));
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
  list.close();
}

}  // namespace
