// The budget switch: a budget chosen and confirmed becomes current; cancel keeps the old one; OK
// on the same budget answers true and changes nothing.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "ChildFormAvto.h"
#include "FormBudSel.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "SessionSettings.h"
#include "TestDatabase.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Drives the budget dialog through its buttons on the test database and checks its answer and the
// current budget afterwards. SetUp rewrites the two budget rows, opens the application's database
// and settings, then makes budget 1 current. The test registers a callback for the modal window
// before each dialog call; its cases share the current budget.
class FormBudSelTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetBudgetState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(QStringLiteral("TRUNCATE BuhSrcFin; INSERT INTO BuhSrcFin (Id, shifr, name, del) VALUES (1, '01', 'Городской', 0), (2, '02', 'Областной', 0);"));
    amb::test::OpenCurrentOnTest();
    ASSERT_TRUE(OpenSettingsStore());
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    SetCurrentBudCode(1);
  }
  void TearDown() override {
    ResetBudgetState();
    FreeSettingsStore();
    FreeCurrentDatabase();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

TEST_F(FormBudSelTest, ChooseConfirmOrCancel) {
  struct TCase {
    const char* Name;
    int Choose;  // 0: leave as shown
    bool Ok;
    bool Result;
    int Current;
  };
  // Order matters, as nothing is reset between rows: budget 1 becomes 2, OK leaves 2, then 1 is
  // picked and cancelled, so 2 stays.
  const TCase cases[] = {
      {"another budget, OK", 2, true, true, 2},
      {"same budget, OK", 0, true, true, 2},
      {"another budget, cancel", 1, false, false, 2},
  };
  for (const TCase& c : cases) {
    int shown = -1;
    amb::test::onModal([&](QWidget* w) {
      auto* form = qobject_cast<TFormBudSel*>(w);
      ASSERT_NE(form, nullptr);
      shown = form->EBudCode->GetKeyValue().ToInt();
      if (c.Choose == 2) amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/budget-switch.png"));
      if (c.Choose) form->EBudCode->SetKeyValue(Variant(c.Choose));
      if (c.Ok) form->BtnOk->click();
      else form->BtnCancel->click();
    });
    EXPECT_EQ(ChangeBudgetDialog(), c.Result) << c.Name;
    EXPECT_EQ(CurrentBudCode(), c.Current) << c.Name;
    // The dialog opens on the budget current before the case: 1 in the first row, 2 later. That
    // row is recognised by its name's first letter plus OK, so renaming rows can change the
    // expected number.
    EXPECT_EQ(shown, c.Name[0] == 'a' && c.Ok ? 1 : 2) << c.Name;
  }
}

}  // namespace
