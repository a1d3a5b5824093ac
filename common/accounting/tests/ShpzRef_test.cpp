// The cost-code reference: its list with and without the accounting section, and its edit window.
#include "ShpzRef.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FormShpz.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Works the cost-code reference through its real list and edit window, over two codes and a small
// chart of accounts. WithSection adds the accounting section, and the reference must be reset
// after that to take on the account column and filter. OpenList shows the grid, from which the
// copy test opens the modal window; a callback fills that window in, the scripted prompter answers
// the refusal, and the stored rows are compared at the end.
QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

class ShpzRefTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBuhState();
    ResetBuhRefs();
    ResetShpzRefState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    // Account 109 stands in both charts under different names, so a join that ignored the chart
    // would show the name from P2 or double the row.
    Admin->Exec(U("TRUNCATE buhplan, BuhShz;"
                  "INSERT INTO buhplan (Plan_Id, Path, Shifr, Name, TypeSub) VALUES ('P1','401.20','20','Расходы',0),"
                  " ('P1','109','109','Затраты',0), ('P2','109','109','Чужой',0);"
                  "INSERT INTO BuhShz (Code, Name, Account) VALUES (1,'Цех','401.20'), (2,'Склад','109');"));
    Db = amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallRefWindowHooks();
    Prompter = std::make_unique<amb::test::ScriptedPrompter>();
  }
  // Kept out of SetUp so that a test can first open the list without the section. The chart is
  // chosen once the section has its database.
  void WithSection() {
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    auto* section = static_cast<TBuhSection*>(Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия")));
    section->SetDatabase(Db);
    SetCurrentPlanId(QStringLiteral("P1"));
  }
  // The arm goes before the database, because its section was given Db.
  void TearDown() override {
    Prompter.reset();
    Arm.reset();
    ResetShpzRefState();
    ResetBuhRefs();
    ResetBuhState();
    FreeCurrentDatabase();
  }
  // Selecting the old text first makes the typed text replace it instead of adding to it.
  static void Type(TFldEdit* Edit, const QString& Text) {
    Edit->setFocus();
    Edit->selectAll();
    amb::test::typeText(Edit, Text);
  }
  // The list needs its reference before it is shown and reopened. Pending events are then handled
  // so that the grid is ready for use.
  std::unique_ptr<TGridShpzRef> OpenList() {
    auto list = std::make_unique<TGridShpzRef>();
    list->SetRef(MfShpzRef());
    list->resize(700, 300);
    list->show();
    list->Reopen();
    QApplication::processEvents();
    return list;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<amb::test::ScriptedPrompter> Prompter;
};

TEST_F(ShpzRefTest, AccountColumnsAndFilterOnlyWithTheAccountingSection) {
  // The pass without the section has to come first, as the section stays in place until TearDown.
  for (bool section : {false, true}) {
    if (section) WithSection();
    // Drops the reference built on the previous pass, so that it is made anew with or without the
    // section.
    ResetShpzRefState();
    ASSERT_NE(MfShpzRef(), nullptr);
    EXPECT_EQ(MfShpzRef()->GetCaption(), U("Справочник ШПЗ"));
    auto list = OpenList();
    TDataSet* ds = list->GetDataSet();
    ASSERT_TRUE(ds && ds->Active()) << section;
    EXPECT_EQ(ds->RecordCount(), 2) << section;
    EXPECT_EQ(ds->FindField(QStringLiteral("AccName")) != nullptr, section);
    EXPECT_EQ(list->DBFlt()->FindFieldByName(QStringLiteral("FltAccount"), QStringLiteral("TFltAccSelect")) != nullptr, section);
    if (section) {
      // Code 2 holds account 109, whose name in the current chart P1 is expected, not the one from
      // P2.
      ASSERT_TRUE(ds->Locate(QStringLiteral("Code"), Variant(2), 0));
      EXPECT_EQ(ds->FieldByName(QStringLiteral("AccName"))->AsString().trimmed(), U("Затраты"));
    }
    // The list is destroyed before the next pass resets the reference it shows.
    list.reset();
  }
}

// A copy starts with code 0 and is refused while its code repeats another's; the account chosen
// names the code.
TEST_F(ShpzRefTest, CopyStartsAtZeroAndCodesStayUnique) {
  WithSection();
  auto list = OpenList();
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("Code"), Variant(1), 0));
  QString codeOnOpen;
  bool accountShown = false;
  // One answer is enough, for only the first press of OK is refused.
  Prompter->Answer(IDOK);
  // Set up before PerformAction, which returns only after the modal window has closed.
  amb::test::onModal([&](QWidget* W) {
    auto* form = qobject_cast<TFormShpz*>(W);
    if (!form) {
      // Any other window is closed at once, or its modal loop would keep the test waiting.
      W->close();
      return;
    }
    codeOnOpen = form->GetRecord()->FieldByName(QStringLiteral("Code"))->GetAsString();
    accountShown = form->PAcc->isVisible();
    // Code 2 already belongs to another row, so this OK must bring up the message and leave the
    // window open.
    Type(form->eShifr, QStringLiteral("2"));
    form->BtnOk->click();
    QApplication::processEvents();
    // Refused: the window stays; a free code is stored.
    Type(form->eShifr, QStringLiteral("5"));
    // Choosing 109 also replaces the copied name: the new row is stored as "Затраты", although the
    // copied one was "Цех".
    form->EAcc->SetKeyValue(Variant(QStringLiteral("109")));
    form->EAccUpdateRecord();
    form->BtnOk->click();
  });
  list->PerformAction(actCopy, false);
  QApplication::processEvents();
  EXPECT_EQ(codeOnOpen, QStringLiteral("0"));
  EXPECT_TRUE(accountShown);
  EXPECT_EQ(Prompter->Texts(), QStringList{U("Дублирование поля \"ШПЗ\"!")});
  // Shows in one string that the copied row and row 2 are unchanged and that the refused attempt
  // stored nothing.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(Code||':'||Name||':'||Account, ' ' ORDER BY Code) FROM BuhShz")),
            U("1:Цех:401.20 2:Склад:109 5:Затраты:109"));
}

}  // namespace
