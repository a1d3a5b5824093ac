// The CBC replacement window on the real database: the snapshot taken once, the own centre's
// rows only, the replacement of marked rows and the "only old codes" switch.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSectionTest.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FormAccDialogs.h"
#include "GridCngCbc.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "TestDatabase.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class GridCngCbcTest : public BuhSectionTest {
protected:
  void SetUp() override {
    Seed(QStringLiteral(
        "TRUNCATE buhplan, buhost, TempCbcCng;"
        "INSERT INTO buhost (Id, Plan_Id, Path, DateClose, BudCode, Reg, CBC, DebBeg, CreBeg) VALUES"
        " (1,'P1','101.1','2025-01-01',1,0,'K1',10,0), (2,'P1','101.2','2025-01-01',1,0,'K2',20,0),"
        " (3,'P1','101.3','2025-01-01',1,0,'',30,0), (4,'P1','101.1','2024-01-01',1,0,'K1',40,0),"
        " (5,'P2','101.1','2025-01-01',1,0,'K1',50,0);"));
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    StartSection();
  }
  std::unique_ptr<TGridCngCbc> Open() {
    auto w = std::make_unique<TGridCngCbc>();
    w->resize(900, 300);
    w->show();
    QApplication::processEvents();
    w->Reopen();
    return w;
  }
  // "Id:base/old/new" per row.
  static QStringList Rows(TGridCngCbc& W) {
    QStringList out;
    TDataSet* ds = W.GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
      out << ds->FieldByName(QStringLiteral("Id"))->AsString() + QLatin1Char(':') + ds->FieldByName(QStringLiteral("OstCbc"))->AsString() +
                 QLatin1Char('/') + ds->FieldByName(QStringLiteral("TmpCbc"))->AsString() + QLatin1Char('/') +
                 ds->FieldByName(QStringLiteral("NewCbc"))->AsString();
    ds->First();
    return out;
  }
  void ReplaceCurrent(TGridCngCbc& W, const QString& Cbc) {
    amb::test::onModal([&](QWidget* Window) {
      auto* e = Window->findChild<QLineEdit*>(QStringLiteral("eCbc"));
      ASSERT_NE(e, nullptr);
      e->setText(Cbc);
      Window->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    });
    // "Заменить" clicked on the toolbar does the replacement and leaves the window open.
    QWidget* button = W.ButtonBar->widgetForAction(W.BtnReplace);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(W.isVisible());
  }
};

// Rows of the chart at the opening date with a code; the snapshot keeps the first code through
// a replacement and a second opening; "only old" shows what is left to replace, or what was.
TEST_F(GridCngCbcTest, SnapshotOnceAndReplacement) {
  auto w = Open();
  EXPECT_EQ(Rows(*w), (QStringList{QStringLiteral("1:K1/K1/"), QStringLiteral("2:K2/K2/")}));
  ReplaceCurrent(*w, QStringLiteral("N1"));
  EXPECT_EQ(Rows(*w), (QStringList{QStringLiteral("1:N1/K1/N1"), QStringLiteral("2:K2/K2/")}));
  auto second = Open();
  EXPECT_EQ(Rows(*second), Rows(*w));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM TempCbcCng")), QStringLiteral("2"));

  auto* neq = qobject_cast<TFltBoolean*>(w->FltNeq);
  ASSERT_NE(neq, nullptr);
  for (const auto& [value, rows] : {std::pair{true, QStringList{QStringLiteral("2:K2/K2/")}}, std::pair{false, QStringList{QStringLiteral("1:N1/K1/N1")}}}) {
    neq->Value = value;
    neq->SetIsOn(true);
    w->Reopen();
    EXPECT_EQ(Rows(*w), rows) << value;
  }
}

// An empty code empties the CBC of the marked rows, which leave the list; a cancelled dialog
// changes nothing.
TEST_F(GridCngCbcTest, EmptyCodeAndCancel) {
  auto w = Open();
  amb::test::onModal([](QWidget* Window) { Window->findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click(); });
  w->Replace();
  EXPECT_EQ(Rows(*w).size(), 2);
  ReplaceCurrent(*w, QString());
  EXPECT_EQ(Rows(*w), (QStringList{QStringLiteral("2:K2/K2/")}));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT COALESCE(CBC,'-') FROM buhost WHERE Id=1")), QStringLiteral(""));
  EXPECT_TRUE(amb::test::grabPng(w.get(), amb::test::screensFolder() + QStringLiteral("/cbc-replacement.png")));
}

}  // namespace
