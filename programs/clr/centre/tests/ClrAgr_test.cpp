// The guard agreement list and window: the current state per region and agreement, the state
// filter's default, the region filter, the history page and the agreement window's texts.
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "ClrAgr.h"
#include "ClrMainForm.h"
#include "AmbSchema.h"
#include "ClrRef.h"
#include "ClrSync.h"
#include "DataSet.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "GuiTest.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolBar>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Closes a modal window however the checks on it end.
struct Closer {
  QWidget* W;
  ~Closer() { W->close(); }
};

// The main window without the workstation's start (the test's database is already open).
class TTestMainForm : public TMainForm {
public:
  TTestMainForm() { ModelessWindows = true; }
  bool StartWorkstation() override { return true; }
};

// Region 1: agreement 100 signed twice on 01.03 (states 4 and 5) and once on 15.02 (state 7);
// agreement 200 terminated now, on guard before; agreement 300 also in region 2; agreement 400
// was terminated and is on guard again.
const char* kRows =
    "DELETE FROM ClrAgrHst; DELETE FROM ClrRegion;"
    "INSERT INTO ClrRegion (Code, Name) VALUES (1, 'Центральный'), (2, 'Нагорный'), (7, 'Восточный');"
    "INSERT INTO ClrAgrHst (ID, RegionCode, AgrCode, HstCode, AgrDate, AgrNum, AgrAccount, Name, INN, SgnDate, SqnStat, SqnLstSum) VALUES"
    " (1, 1, 100, 4, '2025-01-10', '100/25', '0100', 'ООО Альфа', '5200000001', '2026-03-01', 0, 1000),"
    " (2, 1, 100, 5, '2025-01-10', '100/25', '0100', 'ООО Альфа', '5200000001', '2026-03-01', 16, 1200),"
    " (3, 1, 100, 7, '2025-01-10', '100/25', '0100', 'ООО Альфа', '5200000001', '2026-02-15', 32, 900),"
    " (4, 1, 200, 1, '2024-05-01', '200/24', '0200', 'ИП Борисов', '520000000002', '2025-06-01', 16, 500),"
    " (5, 1, 200, 2, '2024-05-01', '200/24', '0200', 'ИП Борисов', '520000000002', '2026-01-20', 48, 500),"
    " (6, 1, 300, 1, '2025-02-02', '300/25', '0300', 'ЗАО Вектор', '5200000003', '2026-01-05', 16, 700),"
    " (7, 2, 300, 1, '2025-03-03', '300/25', '0300', 'ЗАО Вектор', '5200000003', '2026-01-06', 32, 650),"
    " (8, 1, 400, 1, '2023-01-01', '400/23', '0400', 'АО Гамма', '5200000004', '2024-01-01', 48, 300),"
    " (9, 1, 400, 2, '2023-01-01', '400/23', '0400', 'АО Гамма', '5200000004', '2025-09-09', 16, 350);";

class ClrAgrTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetClrRefState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U(kRows));
    amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallLibMainHooks();
  }
  void TearDown() override {
    TGridClrAgr::RunImport = [](QWidget* Owner) { return ShowImpAgr(Owner); };
    ResetClrRefState();
    FreeCurrentDatabase();
  }
  // "region/agreement:state number" of every listed row, in the list's order.
  static QStringList Rows(TGridClrAgr* List) {
    QStringList rows;
    TDataSet* ds = List->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      rows << ds->FieldByName(QStringLiteral("RegionCode"))->AsString() + QLatin1Char('/') +
                  ds->FieldByName(QStringLiteral("AgrCode"))->AsString() + QLatin1Char(':') +
                  ds->FieldByName(QStringLiteral("HstCode"))->AsString() + QLatin1Char(' ') +
                  ds->FieldByName(QStringLiteral("StatName"))->AsString();
    return rows;
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
};

// The current state of each agreement in each region: the latest signing date, then the highest
// state number; terminated agreements are hidden until their state is chosen.
TEST_F(ClrAgrTest, CurrentStatePerRegionAndAgreement) {
  TTestMainForm main;
  main.resize(1100, 560);
  main.show();
  QApplication::processEvents();
  TGridClrAgr* list = main.OpenAgreements();
  QApplication::processEvents();
  ASSERT_TRUE(list->IsDataSetActive());
  EXPECT_EQ(Rows(list), (QStringList{U("2/300:1 приост."), U("1/400:2 на охране"), U("1/300:1 на охране"), U("1/100:5 на охране")}))
      << "ordered by region name, then payer";
  EXPECT_TRUE(list->BtnImport->isVisible());
  EXPECT_FALSE(list->BtnAdd->isVisible() || list->BtnChange->isVisible() || list->BtnDelete->isVisible());

  list->FltSqnStat->SetItemChecked(48, true);
  list->Reopen();
  EXPECT_TRUE(Rows(list).contains(U("1/200:2 расторг."))) << Rows(list).join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(Rows(list).size(), 5);

  list->FltRegionCode->SetValue(Variant(2));
  list->FltRegionCode->SetIsOn(true);
  list->Reopen();
  EXPECT_EQ(Rows(list), QStringList{U("2/300:1 приост.")});
  // The working table goes with the refresh.
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'tmp_hst'")), QStringLiteral("0"));
}

TEST_F(ClrAgrTest, StateTexts) {
  const struct {
    int State;
    const char *List, *Filter, *Window;
  } cases[] = {{0, "предв.", "Предварит.", "предварительный"},
               {16, "на охране", "На охране", "на охране"},
               {32, "приост.", "Приостан.", "приостановлен"},
               {48, "расторг.", "Снят.", "расторгнут"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ClrAgrStateListText(c.State), U(c.List)) << c.State;
    EXPECT_EQ(ClrAgrStateFilterText(c.State), U(c.Filter)) << c.State;
    EXPECT_EQ(ClrAgrStateWindowText(c.State), U(c.Window)) << c.State;
  }
  EXPECT_EQ(ClrAgrStateListText(8), QString());
}

// The window of the current row: its state since its signing date, its region, and on
// "История" the other rows of the agreement in that region; a history row opens without
// history or region.
TEST_F(ClrAgrTest, AgreementWindowWithItsHistory) {
  TTestMainForm main;
  main.show();
  QApplication::processEvents();
  TGridClrAgr* list = main.OpenAgreements();
  QApplication::processEvents();
  ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("ID"), Variant(2), {}));
  bool checked = false;
  amb::test::onModal([&](QWidget* W) {
    Closer closeIt{W};
    auto* form = qobject_cast<TFormClrAgr*>(W);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->LStatus->text(), U("на охране с 01.03.2026"));
    EXPECT_EQ(form->EAgrNum->text(), QStringLiteral("100/25"));
    EXPECT_EQ(form->EName->text(), U("ООО Альфа"));
    EXPECT_EQ(form->ESqnLstSum->text(), U("1200,00"));
    EXPECT_EQ(form->ETaxSum->text(), U("0,00"));
    EXPECT_FALSE(form->FromHistory());
    EXPECT_TRUE(form->PRegion->isVisible());
    // The sum's label keeps its Latin C.
    bool latinC = false;
    for (QLabel* l : form->findChildren<QLabel*>()) latinC = latinC || l->text() == QStringLiteral("C") + U("умма");
    EXPECT_TRUE(latinC);
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/clr_agreement.png"));
    QTest::mouseClick(form->Pages->tabBar(), Qt::LeftButton, Qt::NoModifier, form->Pages->tabBar()->tabRect(1).center());
    QApplication::processEvents();
    auto* history = qobject_cast<TGridClrAgr*>(form->GetPageForm(1));
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->PageMode());
    EXPECT_FALSE(history->BtnImport->isVisible());
    EXPECT_FALSE(history->FltRegionCode->UsrEdit);
    QStringList rows = Rows(history);
    rows.sort();
    EXPECT_EQ(rows, (QStringList{U("1/100:4 предв."), U("1/100:7 приост.")}));
    amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/clr_agreement_history.png"));
    ASSERT_TRUE(history->GetDataSet()->Locate(QStringLiteral("ID"), Variant(3), {}));
    amb::test::onModal([&](QWidget* H) {
      Closer closeRow{H};
      auto* row = qobject_cast<TFormClrAgr*>(H);
      ASSERT_NE(row, nullptr);
      EXPECT_TRUE(row->FromHistory());
      EXPECT_FALSE(row->Pages->isTabVisible(1));
      EXPECT_FALSE(row->PRegion->isVisible());
      EXPECT_EQ(row->LStatus->text(), U("приостановлен с 15.02.2026"));
      checked = true;
    });
    history->ExecuteAction(actView);
  });
  list->ExecuteAction(actView);
  EXPECT_TRUE(checked);
}

// "Импорт" opens the import window; a result refreshes the list.
TEST_F(ClrAgrTest, ImportRefreshesOnAResult) {
  TTestMainForm main;
  main.show();
  QApplication::processEvents();
  TGridClrAgr* list = main.OpenAgreements();
  QApplication::processEvents();
  ASSERT_EQ(list->GetRecordCount(), 4);
  bool arrived = false;
  TGridClrAgr::RunImport = [&](QWidget*) {
    Admin->Exec(U("INSERT INTO ClrAgrHst (ID, RegionCode, AgrCode, HstCode, AgrNum, Name, SgnDate, SqnStat) VALUES"
                  " (20, 7, 700, 1, '700/26', 'Новый', '2026-04-01', 16)"));
    return arrived;
  };
  list->BtnImport->trigger();
  EXPECT_EQ(list->GetRecordCount(), 4) << "no result: no refresh";
  arrived = true;
  Admin->Exec(QStringLiteral("DELETE FROM ClrAgrHst WHERE ID = 20"));
  list->BtnImport->trigger();
  EXPECT_EQ(list->GetRecordCount(), 5);
}

// The demo rows: the current state of each demo agreement, the terminated one hidden.
TEST_F(ClrAgrTest, DemoAgreements) {
  Admin->Exec(QStringLiteral("DELETE FROM ClrAgrHst"));
  AmbSchema::ApplyDemo(*Admin);
  TTestMainForm main;
  main.resize(1200, 520);
  main.show();
  QApplication::processEvents();
  TGridClrAgr* list = main.OpenAgreements();
  QApplication::processEvents();
  QStringList rows = Rows(list);
  rows.sort();
  EXPECT_EQ(rows, (QStringList{U("1/1001:3 на охране"), U("2/2001:2 приост."), U("20/2004:2 на охране"), U("7/2001:1 на охране"),
                               U("7/7002:1 предв.")}));
  if (auto* frame = qobject_cast<QMdiSubWindow*>(list->parentWidget())) frame->setGeometry(0, 0, 1180, 300);
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&main, amb::test::screensFolder() + QStringLiteral("/clr_agreements.png")));
}

}  // namespace
