// The page "Платежные поручения" of the procurement window on the real test cluster: executed
// orders under the procurement's contracts with its code and COSGU (apart or written after the
// code); the page follows a changed code at once.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "AmbSqlIniFile.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FormZakHdr.h"
#include "GridPlpByZak.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "LogRecAvto.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Test data goes in through Admin, a connection of its own, while the window reads through the
// current database that SetUp opens. Both must therefore point at the same test cluster. The
// record in Rec is what the form is opened on.
class PlpByZakTest : public ::testing::Test {
protected:
  void SetUp() override {
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Only 8201 is linked in ZakByCont. Contract 8202 is tied to the procurement solely by its
    // BOCode of 8201, so order 2 is found only if corrections are followed as well as direct
    // links.
    Admin->Exec(U("TRUNCATE plp, PlpOsnovanie; DELETE FROM ZakByCont; DELETE FROM ZakHdr WHERE Id = 8101;"
                  "DELETE FROM AmbContract WHERE KeyCnt BETWEEN 8201 AND 8204;"
                  "INSERT INTO ZakHdr (Id, NumReg, DateReg, COSGU, Cbc, TypeCode) VALUES (8101, 1, '2026-03-01', '225', '07501020000000000244', 1);"
                  // 8201 linked, 8202 its correction, 8203 another procurement's contract.
                  "INSERT INTO AmbContract (KeyCnt, NumCnt, Del, BOCode) VALUES (8201, 'К-1', 0, NULL), (8202, 'К-1/1', 0, 8201), (8203, 'К-2', 0, NULL);"
                  "INSERT INTO ZakByCont (ZakCode, CntCode) VALUES (8101, 8201);"
                  "INSERT INTO plp (keyplp, NumDoc, DateReg, SumDoc, FlgExec, CntCode, BCCFix, Cosgu) VALUES"
                  " (1, 1, '2026-03-02', 10, 1, 8201, '07501020000000000244', '225'),"   // code and COSGU apart
                  " (2, 2, '2026-03-03', 20, 1, 8202, '07501020000000000244225', NULL),"  // COSGU after the code, a correction
                  " (3, 3, '2026-03-04', 30, 0, 8201, '07501020000000000244', '225'),"   // not executed
                  " (4, 4, '2026-03-05', 40, 1, 8203, '07501020000000000244', '225'),"   // another contract
                  " (5, 5, '2026-03-06', 50, 1, 8201, '07501020000000000244', '226'),"   // another COSGU
                  " (6, 6, '2026-03-07', 60, 1, 8201, '07501020000000000111', '225')"));  // the code changed to below
    Db = amb::test::OpenCurrentOnTest();
    // A fatal failure here skips the test body, but TearDown still runs, so it has to cope with
    // Arm and Rec not yet created.
    ASSERT_TRUE(OpenSettingsStore());
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallLibMainHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    // AddSection hands back a base pointer. The cast holds because the class passed in is
    // TCouSection itself.
    static_cast<TCouSection*>(Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = 20;
    Rec = std::make_unique<TLogRecAvto>(QStringLiteral("ZakHdr"));
    // The key is set before Read, which loads the header row by it. Row 8101 comes from the seed
    // above.
    Rec->FindField(QStringLiteral("Id"))->SetValue(Variant(8101));
    ASSERT_TRUE(Rec->Read());
  }
  void TearDown() override {
    // The record and the arm are released first, while the settings store and the current database
    // still exist.
    Rec.reset();
    Arm.reset();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  // Collects the keys the grid currently holds, sorted so that a comparison does not depend on the
  // grid's own order. The walk leaves the dataset at its end.
  static QList<int> Keys(TGridPlpByZak* Page) {
    QList<int> keys;
    TDataSet* ds = Page->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) keys << ds->FieldByName(QStringLiteral("keyplp"))->AsInteger();
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TLogRecAvto> Rec;
};

TEST_F(PlpByZakTest, OrdersOfTheProcurementFollowItsCode) {
  ASSERT_TRUE(ZakPlpPageClass);
  TFormZakHdr form;
  form.SetModeAndRecord(actChange, Rec.get());
  form.show();
  QApplication::processEvents();
  // The payment orders page is the one the window opens on.
  ASSERT_EQ(form.Pages->currentWidget(), form.PgPlp);
  auto* page = form.PgPlp->findChild<TGridPlpByZak*>();
  ASSERT_NE(page, nullptr);
  // Order 3 drops out by FlgExec 0, 4 by its contract, 5 by COSGU 226 and 6 by its code. Order 2
  // stays although its Cosgu is NULL, because 225 closes its BCCFix.
  EXPECT_EQ(Keys(page), (QList<int>{1, 2}));
  EXPECT_TRUE(InActionSet(actView, page->Actions));
  for (int a : {actAdd, actChange, actDelete, actCopy}) EXPECT_FALSE(InActionSet(a, page->Actions)) << a;
  // A widget inside a hidden window also reports itself invisible. The check says something about
  // the button only because the form is shown and its page was found to be the current one.
  EXPECT_FALSE(page->BtnRemove->isVisible());
  EXPECT_FALSE(page->nSetBO->isVisible());
  // A new code typed in the header shows its orders at once.
  QApplication::setActiveWindow(&form);
  // Keyboard focus works only within the active window, hence the activation before it. Selecting
  // the whole text makes the typed code replace the old one instead of being added to it.
  form.ECbc->setFocus();
  form.ECbc->selectAll();
  amb::test::typeText(form.ECbc, QStringLiteral("07501020000000000111"));
  // Moving the focus to another field ends the edit of the code. Nothing is saved before the list
  // is read again, so the page has to take the code from the header field, not from the stored
  // row.
  form.EComm->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(Keys(page), QList<int>{6});
  amb::test::leaveWithoutSaving([&] { form.BtnCancel->click(); });
}

TEST(PlpByZakCondition, CodesAreWrittenAsLiterals) {
  // The quote in 1'2 must come out doubled, as '1''2', or it would end the SQL literal early. An
  // empty COSGU turns into a comparison with '', and COALESCE lets rows with NULL match it too.
  const QString c = PlpByZakCondition(7, QStringLiteral("1'2"), QString());
  EXPECT_TRUE(c.contains(QStringLiteral("COALESCE(Plp.BCCFix,'')='1''2' AND COALESCE(Plp.Cosgu,'')=''"))) << c.toStdString();
  EXPECT_TRUE(c.contains(QStringLiteral("Cnt.ZakCode=7"))) << c.toStdString();
}

}  // namespace
