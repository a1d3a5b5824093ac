// The demo rows serve advance: the cards of the city budget with their balances, a card window
// with its balances by CBC (the screen of the card window), and the list of those balances.
#include "AmbPageControl.h"
#include "AmbSchema.h"
#include "ArmFixture.h"
#include "DataSet.h"
#include "FltField.h"
#include "GridRspCard.h"
#include "GuiTest.h"
#include "RspOstByCbc.h"
#include "RspRecords.h"
#include "ScriptedPrompter.h"

#include <QtWidgets/QApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>

namespace {

class AdvanceDemoTest : public ArmTest {
protected:
  void SetUp() override {
    ArmTest::SetUp();
    Admin->Exec(U("DELETE FROM Employee WHERE keyemp BETWEEN 3561 AND 3563; DELETE FROM wrkplace;"));
    AmbSchema::ApplyDemo(*Admin);
  }
};

TEST_F(AdvanceDemoTest, CardsAndBalancesByCbc) {
  amb::test::ScriptedPrompter prompter;
  TGridRspCard cards;
  cards.AskFilter = false;
  cards.NonModal = true;
  cards.resize(1000, 360);
  cards.Execute();
  QApplication::processEvents();
  TDataSet* ds = cards.GetDataSet();
  ASSERT_TRUE(ds && ds->Active());
  QStringList rows;
  for (ds->First(); !ds->Eof(); ds->Next())
    if (ds->FieldByName(QStringLiteral("KeyRsp"))->AsInteger() >= 100)
      rows << ds->FieldByName(QStringLiteral("EmpName"))->AsString().trimmed() + QLatin1Char(' ') +
                  ds->FieldByName(QStringLiteral("SumRest"))->AsCurrency().ToString(2);
  // The regional budget's card stays out: the list shows the chosen budget's cards.
  EXPECT_EQ(rows.join(QStringLiteral(", ")), U("Волков Игорь Сергеевич 1500.00, Лебедева Анна Викторовна 0.00, Орлов Дмитрий Павлович -250.00"));
  EXPECT_TRUE(amb::test::grabPng(&cards, amb::test::screensFolder() + QStringLiteral("/advance_cards.png")));

  TRspCardRec card(Db->DatabaseName);
  ASSERT_TRUE(card.ReadByKey(Variant(100)));
  TFormRspCard form;
  form.SetModeAndRecord(actView, &card);
  form.resize(780, 520);
  form.show();
  QApplication::processEvents();
  // The page is chosen as a user does, on its tab.
  QTabBar* tabs = form.PageControl1->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  QApplication::processEvents();
  auto* page = qobject_cast<TGridRspOstByCbc*>(form.GetPageForm(1));
  ASSERT_TRUE(page);
  TDataSet* cbc = page->GetDataSet();
  ASSERT_TRUE(cbc && cbc->Active());
  QStringList balances;
  for (cbc->First(); !cbc->Eof(); cbc->Next())
    balances << cbc->FieldByName(QStringLiteral("Acc"))->AsString().trimmed() + QLatin1Char('=') +
                    cbc->FieldByName(QStringLiteral("SumRest"))->AsCurrency().ToString(2);
  // The person's rows of both budgets.
  EXPECT_EQ(balances.join(QLatin1Char(' ')), QStringLiteral("208.11=1000.00 208.12=500.00 208.11=800.00"));
  EXPECT_FALSE(form.ECurRest->text().isEmpty());
  EXPECT_TRUE(amb::test::grabPng(&form, amb::test::screensFolder() + QStringLiteral("/advance_card.png")));
  form.close();
  cards.close();
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
