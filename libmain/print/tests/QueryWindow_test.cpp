/*
 * Runs the query result window against a test database and checks what it shows, saves and
 * reloads. Modal windows block their caller, so a handler is armed with onModal before the call
 * that opens the window; it copies what it needs into the test's locals and closes the window, and
 * the checks follow once the call returns. Saved reports go to the fixture's own temporary folder
 * through the global ReportsDir. The save hook and SavedReportsXml are process-wide too, and the
 * tests that change them put them back.
 */
#include "QueryWindow.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "AmbDBGrid.h"
#include "AmbDBGridModel.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "GuiTest.h"
#include "MTable.h"
#include "ReportsListForm.h"
#include "SavedGridReports.h"
#include "TestDatabase.h"

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// Counts hidden windows as well, because topLevelWidgets() lists them too: a window that was
// closed but never deleted still shows up here.
int QueryWindowsAlive() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<TShowQueryForm*>(w)) ++n;
  return n;
}

class QueryWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(Dir.isValid());
    ReportsDir = Dir.path();
    DbName = amb::test::OpenCurrentOnTest()->DatabaseName;
  }
  void TearDown() override {
    // The queries are locals of the test bodies, so they are gone before the database they name is
    // freed.
    FreeCurrentDatabase();
    // Dir deletes its folder right after this, and the global must not go on naming it.
    ReportsDir.clear();
  }
  QTemporaryDir Dir;
  QString DbName;
};

TEST_F(QueryWindowTest, ClusterQueryIsShownAndItsWindowFreed) {
  TAmbQuery q;
  q.SetDatabaseName(DbName);
  q.SQL().Assign({QStringLiteral("SELECT g AS id, 'r' || g AS name FROM generate_series(1, 5) g ORDER BY g")});
  ShowQueryPrintName = QStringLiteral("Test");
  // The starting values are wrong on purpose: if the handler never runs, -1 rows and a visible
  // load item fail the checks below.
  int rows = -1;
  QString caption;
  bool loadShown = true;
  amb::test::onModal([&](QWidget* w) {
    auto* f = qobject_cast<TShowQueryForm*>(w);
    // ASSERT_ returns from the lambda only; the test body goes on after it.
    ASSERT_NE(f, nullptr);
    rows = f->GetDataSet()->RecordCount();
    caption = f->windowTitle();
    loadShown = f->nLoadReport->isVisible();
    f->close();
  });
  ShowQueryGrid(&q, S("Список\r\nвторая строка"));
  EXPECT_EQ(rows, 5);
  // "\r" and "\n" each become a space, hence the two spaces in the caption.
  EXPECT_EQ(caption, S("Список  вторая строка"));
  EXPECT_FALSE(loadShown);
  // The print name serves one call: it is set before ShowQueryGrid and is empty afterwards.
  EXPECT_TRUE(ShowQueryPrintName.isEmpty());
  EXPECT_EQ(QueryWindowsAlive(), 0);
}

TEST_F(QueryWindowTest, FailingQueryFreesTheWindowAndPropagates) {
  TAmbQuery q;
  q.SetDatabaseName(DbName);
  q.SQL().Assign({QStringLiteral("SELECT * FROM no_such_table_here")});
  // On an exception the caller gets no pointer to delete, so the window has to be freed before the
  // error leaves the function.
  EXPECT_ANY_THROW(ShowQueryWindow(&q, S("Ошибка")));
  EXPECT_EQ(QueryWindowsAlive(), 0);
}

TEST_F(QueryWindowTest, WindowWithoutDataLoadsASavedReport) {
  TAmbQuery q;
  q.SetDatabaseName(DbName);
  q.SQL().Assign({QStringLiteral("SELECT g AS id, 'r' || g AS name FROM generate_series(1, 3) g ORDER BY g")});
  q.Open();
  WriteGridReport(ReportsDir, 7, S("Сохраненный"), {S("Шапка")}, &q, nullptr);

  TShowQueryForm form;
  const QList<QAction*> items = qobject_cast<QMenu*>(form.nSave->parent())->actions();
  // indexOf gives -1 for an action that is not in the menu; at least 1 keeps the "- 1" below
  // inside the list.
  ASSERT_GE(items.indexOf(form.nLoadReport), 1);
  EXPECT_EQ(items[items.indexOf(form.nLoadReport) - 1], form.nSave);
  // A window without a data set brings up the reports list by itself, so the handler must be armed
  // before show().
  amb::test::onModal([](QWidget* w) {
    auto* list = qobject_cast<TReportsListForm*>(w);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), S("Открытие отчета"));
    list->eDescr->setText(S("Сохраненный"));
    list->BtnOk->click();
  });
  form.show();
  QApplication::processEvents();
  ASSERT_EQ(form.GetDataSet(), form.ReportTable());
  EXPECT_TRUE(form.nLoadReport->isVisible());
  EXPECT_EQ(form.windowTitle(), S("Сохраненный"));
  EXPECT_EQ(form.PrintHeader, QStringList({S("Шапка")}));
  TMTable* t = form.ReportTable();
  EXPECT_EQ(t->RecordCount(), 3);
  t->Last();
  // Saved columns come back named by position, f0 for id and f1 for name, with the old name kept
  // as the display label. The last of three rows holds 'r' || 3.
  EXPECT_EQ(t->FieldByName(QStringLiteral("f1"))->AsString(), QStringLiteral("r3"));
  EXPECT_EQ(t->FieldByName(QStringLiteral("f0"))->DisplayLabel(), QStringLiteral("id"));
  form.close();
}

// The menus' "Просмотр отчетов" hands over no query: the viewer opens and asks for a report.
TEST_F(QueryWindowTest, NoQueryOpensTheSavedReportViewer) {
  TAmbQuery q;
  q.SetDatabaseName(DbName);
  q.SQL().Assign({QStringLiteral("SELECT g AS id FROM generate_series(1, 2) g ORDER BY g")});
  q.Open();
  WriteGridReport(ReportsDir, 3, S("Два"), {}, &q, nullptr);
  int rows = -1;
  QString caption;
  amb::test::onModal([&](QWidget* w) {
    auto* list = qobject_cast<TReportsListForm*>(w);
    ASSERT_NE(list, nullptr);
    list->eDescr->setText(S("Два"));
    list->BtnOk->click();
    // Armed while the list is still being handled, so it is ready for the viewer that opens next.
    // Both handlers write to locals of the test, which outlive them because ShowQueryGrid returns
    // only after the viewer closes.
    amb::test::onModal([&](QWidget* v) {
      auto* f = qobject_cast<TShowQueryForm*>(v);
      ASSERT_NE(f, nullptr);
      rows = f->GetDataSet() ? f->GetDataSet()->RecordCount() : -1;
      caption = f->windowTitle();
      f->close();
    });
  });
  ShowQueryGrid(nullptr, S("Просмотр отчетов"));
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(caption, S("Два"));
  EXPECT_EQ(QueryWindowsAlive(), 0);
}

TEST_F(QueryWindowTest, SaveMenuItemSavesTheShownRowsAsAReport) {
  // Provides the hook behind the window's save item; SaveReport is cleared again once the item has
  // been triggered.
  InstallSavedReportHooks();
  TAmbQuery q;
  q.SetDatabaseName(DbName);
  q.SQL().Assign({QStringLiteral("SELECT g AS id FROM generate_series(1, 4) g ORDER BY g")});
  // The returned window belongs to the caller.
  std::unique_ptr<TShowQueryForm> form(ShowQueryWindow(&q, S("Итоги\rза год")));
  QString proposed;
  amb::test::onModal([&](QWidget* w) {
    auto* list = qobject_cast<TReportsListForm*>(w);
    ASSERT_NE(list, nullptr);
    proposed = list->eDescr->text();
    list->BtnOk->click();
  });
  form->nSave->trigger();
  GridWindowHooks::SaveReport = nullptr;
  // The same "\r" is treated in two ways: a space in the proposed report name, a line break in the
  // print header, which comes back as two lines.
  EXPECT_EQ(proposed, S("Итоги за год"));
  const auto items = ListSavedReports(ReportsDir);
  ASSERT_EQ(items.size(), 1u);
  TMTable t;
  TLoadedReport r;
  ASSERT_TRUE(ReadGridReport(ReportsDir, items[0].No, &t, r));
  EXPECT_EQ(r.PrintHeader, QStringList({S("Итоги"), S("за год")}));
  EXPECT_EQ(t.RecordCount(), 4);
}

TEST_F(QueryWindowTest, ScreensOfTheQueryWindowAndTheReportsList) {
  TAmbQuery q;
  q.SetDatabaseName(DbName);
  q.SQL().Assign({S("SELECT g AS id, 'Договор № ' || g AS name, (g * 1234.5)::numeric(19,4) AS amount, "
                    "DATE '2026-01-01' + g AS dt FROM generate_series(1, 12) g ORDER BY g")});
  std::unique_ptr<TShowQueryForm> form(ShowQueryWindow(&q, S("Договоры за январь")));
  form->resize(640, 360);
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/query-window.png")));

  q.First();
  WriteGridReport(ReportsDir, 0, S("Договоры за январь"), {}, &q, nullptr);
  WriteGridReport(ReportsDir, 1, S("Остатки на складах"), {}, &q, nullptr);
  TReportsListForm list(true);
  list.ReportsList->setCurrentRow(1);
  EXPECT_TRUE(amb::test::grabPng(&list, amb::test::screensFolder() + QStringLiteral("/saved-reports-list.png")));
  EXPECT_EQ(list.ReportsList->count(), 2);
}

}  // namespace

// Decimals saved from the window come back in its viewer as they were shown: every digit, no
// exponent, whatever the column's scale.
TEST_F(QueryWindowTest, SavedDecimalsShowEveryDigitInTheViewer) {
  InstallSavedReportHooks();
  TAmbQuery q;
  q.SetDatabaseName(DbName);
  // One value in three numeric declarations, so one expected list fits all three columns.
  // -0.000001 is small enough to tempt a formatter into an exponent, and 123456789012.123456 has
  // 18 significant digits, more than a double can hold.
  q.SQL().Assign({QStringLiteral("SELECT id, v, v::numeric(18,6) AS s, v::numeric AS u FROM (VALUES (1, 1.234567), "
                                 "(2, -0.000001), (3, 123456789012.123456)) t(id, v) ORDER BY id")});
  const QStringList expected = {S("1,234567"), S("-0,000001"), S("123456789012,123456")};
  for (const bool xml : {false, true}) {
  SCOPED_TRACE(xml ? "xml" : "adtg");
  SavedReportsXml = xml;
  InstallSavedReportHooks();
  // The second pass must find only its own report, or the count of one below fails.
  for (const auto& item : ListSavedReports(ReportsDir)) DeleteReportFiles(item.No);
  std::unique_ptr<TShowQueryForm> form(ShowQueryWindow(&q, S("Дроби")));
  amb::test::onModal([&](QWidget* w) {
    auto* list = qobject_cast<TReportsListForm*>(w);
    ASSERT_NE(list, nullptr);
    list->BtnOk->click();
  });
  form->nSave->trigger();
  GridWindowHooks::SaveReport = nullptr;
  form.reset();
  const auto items = ListSavedReports(ReportsDir);
  ASSERT_EQ(items.size(), 1u);
  QStringList shown[3];
  amb::test::onModal([&](QWidget* w) {
    auto* list = qobject_cast<TReportsListForm*>(w);
    ASSERT_NE(list, nullptr);
    list->eDescr->setText(items[0].Name);
    list->BtnOk->click();
    amb::test::onModal([&](QWidget* v) {
      auto* f = qobject_cast<TShowQueryForm*>(v);
      ASSERT_NE(f, nullptr);
      TAmbDBGridModel* m = f->DataGrid()->GridModel();
      // Column 0 is the id; 1 to 3 are v, s and u, stored in shown[0] to shown[2].
      for (int col = 1; col <= 3; ++col)
        for (int row = 0; row < m->rowCount(); ++row) shown[col - 1] << m->CellText(row, col);
      f->close();
    });
  });
  ShowQueryGrid(nullptr, S("Просмотр отчетов"));
  for (const QStringList& column : shown) EXPECT_EQ(column, expected);
  // The next pass hands the same query to a new window, starting from a closed one again.
  q.Close();
  }
  SavedReportsXml = false;
}
