// The demo rows of the embedded database serve tender: the chart becomes current, the
// distribution of this year lists the demo codes with their distribution rows, the
// non-procurement pair stays out, and the administrator sees the procurement items.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbSchema.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltSelect.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "StartTest.h"
#include "TestDatabase.h"
#include "WindowActions.h"
#include "ZakLimDistr.h"
#include "ZakSection.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

TEST(TenderDemo, DistributionListsTheDemoCodes) {
  ResetBuhState();
  ResetBuhRefs();
  ResetCouCaches();
  amb::pg::PgConnection admin(amb::test::TestDatabase::Instance().ConnInfo());
  auto arm = amb::test::OpenDemoWorkstation(admin);
  TAmbDatabase* db = CurrentDatabase();
  auto* cou = static_cast<TCouSection*>(arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
  cou->CouNo = 20;
  auto* buh = static_cast<TBuhSection*>(arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия")));
  buh->SetDatabase(db);
  ASSERT_TRUE(LoadCurrentPlan());
  EXPECT_EQ(CurrentPlanId(), U("ПЛАН"));
  auto* zak = static_cast<TZakSection*>(arm->AddSection(ArmSectionClass<TZakSection>(), QStringLiteral("ZakSection")));
  // The administrator's demo rights of the group "Закупки".
  EXPECT_EQ(admin.Scalar(U("SELECT value FROM UsrRights WHERE usr = 1 AND defcode = 391")), U("Просмотр;Добавление;Изменение;Удаление;Печать;Экспорт"));
  EXPECT_EQ(admin.Scalar(U("SELECT value FROM UsrRights WHERE usr = 1 AND defcode = 393")), U("Да"));
  zak->ZakRights = MakeActionSet({actView, actAdd, actChange, actDelete, actCopy});
  SetCurrentBudCode(1);

  TGridZakLimDistr list;
  list.AskFilter = false;
  list.FltCou->SetIsOn(false);
  list.NonModal = true;
  list.Execute();
  QApplication::processEvents();
  TDataSet* ds = list.GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  QStringList codes;
  for (ds->First(); !ds->Eof(); ds->Next())
    if (ds->FieldByName(QStringLiteral("IsRec"))->AsInteger() == 0)
      codes << ds->FieldByName(QStringLiteral("COSGU"))->AsString() + QLatin1Char(' ') +
                   QString::number(ds->FieldByName(QStringLiteral("SumDif"))->AsCurrency().ToDouble(), 'f', 0);
  EXPECT_EQ(codes.join(QLatin1Char(',')).toStdString(), "221 -10000,225 -40000,226 120000,310 50000, 120000") << "the total last";
  EXPECT_EQ(list.GetRecordCount(), 10);

  // Each record button of a distribution row opens the edit window in its mode.
  for (ds->First(); !ds->Eof() && ds->FieldByName(QStringLiteral("IsRec"))->AsInteger() == 0;) ds->Next();
  list.RefreshActionControls();
  for (QAction* button : {list.BtnAdd, list.BtnCopy, list.BtnChange, list.BtnView, list.BtnDelete}) {
    QString title;
    amb::test::onModal([&](QWidget* W) {
      title = W->windowTitle();
      W->close();
    });
    EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
    button->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(title.startsWith(U("Распределение лимитов ("))) << button->text().toStdString() << " " << title.toStdString();
  }
  // Without a budget "Добавить" stays offered and says why nothing is added.
  SetCurrentBudCode(0);
  list.RefreshActionControls();
  EXPECT_TRUE(list.BtnAdd->isEnabled());
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    list.BtnAdd->trigger();
    QApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{U("Не определен бюджет")});
  }
}

}  // namespace
