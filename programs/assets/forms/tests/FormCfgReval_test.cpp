// The print dialog of the revaluation acts on the real test cluster: the building accounts
// chosen from the sub-accounts of the current chart, pre-selected from the list, kept when the
// chooser is cancelled.
#include "AmbDatabase.h"
#include "BuhSection.h"
#include "FormCfgReval.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "TestDatabase.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(FormCfgReval, BuildingAccountsFromTheChart) {
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  admin.Exec(QStringLiteral("DELETE FROM buhplan WHERE Plan_Id IN ('RV','RX');"
                            "INSERT INTO buhplan (Code, Plan_Id, Path, Name, TypeSub) VALUES (97001, 'RV', '101.12', 'Здания', 1),"
                            " (97002, 'RV', '101.34', 'Машины', 1), (97003, 'RV', '101', 'Основные средства', 1), (97004, 'RX', '101.12', 'Здания', 1)"));
  amb::test::OpenCurrentOnTest();
  InstallPrompterHooks();
  InstallLibMainHooks();
  const QString plan = CurrentPlanId();
  SetCurrentPlanId(QStringLiteral("RV"));
  TFormCfgReval form;
  form.SetModeAndRecord(actChange, form.GetRecord());
  form.show();
  QStringList given;
  QString answer;
  bool choose = true;
  TFormCfgReval::ChooseAccountsHook = [&](QString& Selected) {
    given << Selected;
    if (!choose) return false;
    Selected = answer;
    return true;
  };
  // Empty: nothing pre-selected; two chosen.
  answer = QStringLiteral("97001,97002");
  QTest::mouseClick(form.BtnSpAccCArd, Qt::LeftButton);
  EXPECT_EQ(form.ESpAccCArd->text(), QStringLiteral("97001,97002"));
  EXPECT_EQ(form.AccountCodes, (QList<int>{97001, 97002}));
  // The list pre-selects what the current chart's sub-accounts hold of it; cancelling keeps it.
  form.ESpAccCArd->setText(QStringLiteral("97002,97003,97004,x'y"));
  choose = false;
  QTest::mouseClick(form.BtnSpAccCArd, Qt::LeftButton);
  EXPECT_EQ(form.ESpAccCArd->text(), QStringLiteral("97002,97003,97004,x'y"));
  EXPECT_EQ(given, (QStringList{QString(), QStringLiteral("97002")}));
  TFormCfgReval::ChooseAccountsHook = nullptr;
  SetCurrentPlanId(plan);
  FreeCurrentDatabase();
}

}  // namespace
