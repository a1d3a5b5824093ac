/*
 * Tests the inspector keys: which objects the spy list finds for the focused window, and whether
 * it offers them in a menu or runs a single one at once. The fixture swaps the list's Popup
 * function for one that records the visible entries, so no menu blocks the test. Keys arrive
 * either as events, after Install, or directly through HandleMessage. Windows opened by a spy are
 * modal and are answered by a handler registered beforehand.
 */
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "AmbSpy.h"
#include "ChildFormAvto.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FormDbSpy.h"
#include "GridRecEdit.h"
#include "GuiTest.h"
#include "MTable.h"
#include "ScriptedPrompter.h"
#include "SqlMonForm.h"
#include "TestDatabase.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// An edit window over a record whose page holds a grid.
class TEditWithGrid : public TChildFormAvto {
public:
  TEditWithGrid() {
    Rec.SetRecName(QStringLiteral("t_doc"));
    AddRecField(&Rec, ftString, QStringLiteral("name"))->SetValue(Variant(QStringLiteral("doc")));
    Record = &Rec;
    Table.CreateField(QStringLiteral("code"), ftInteger);
    Table.Open();
    Table.AppendRecord({Variant(1)});
    Source.SetDataSet(&Table);
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    Grid = new TAmbDBGrid(page);
    Grid->SetDataSource(&Source);
    layout->addWidget(Grid);
    AddControl(page, 1);
  }
  // The members are destroyed before the base class deletes its child widgets, so the grid
  // outlives Source and must let go of it here.
  ~TEditWithGrid() override { Grid->SetDataSource(nullptr); }
  TFldsRec Rec;
  TMTable Table;
  TDataSource Source;
  TAmbDBGrid* Grid;
};

class AmbSpyTest : public ::testing::Test {
protected:
  void SetUp() override {
    Spies = SpyList();
    ASSERT_NE(Spies, nullptr);
    Spies->Popup = [this](QMenu* Menu) {
      Shown.clear();
      // Hidden entries are left out and a separator is noted as "-", so a comparison also covers
      // the grouping of the menu.
      for (QAction* a : Menu->actions())
        if (a->isVisible()) Shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
    };
  }
  // Puts the focus on W in its shown, active window.
  static void Focus(QWidget* W) {
    // A widget gets the application's focus only in the active window, so activation is awaited
    // first. A failed ASSERT leaves just this helper, not the calling test.
    QWidget* window = W->window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    W->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
  }
  TAmbSpyList* Spies = nullptr;
  QStringList Shown;
  amb::test::ScriptedPrompter Prompter;
};

TEST_F(AmbSpyTest, AltIOffersTheGridsQueryAndTheWindowsRecordInOneMenu) {
  Spies->Install();
  TEditWithGrid form;
  Focus(form.Grid);
  ASSERT_EQ(QApplication::focusWidget(), form.Grid);
  QTest::keyClick(form.Grid, Qt::Key_I, Qt::AltModifier);
  // The whole list is compared: two entries, the grid's query first, and no separator between
  // them.
  EXPECT_EQ(Shown, (QStringList{QStringLiteral("Query"), QStringLiteral("TableRec (t_doc)")}));
  // The menu was never popped up, so it has to be given its size before the picture is taken.
  Spies->PopupMenu()->resize(Spies->PopupMenu()->sizeHint());
  EXPECT_TRUE(amb::test::grabPng(Spies->PopupMenu(), amb::test::screensFolder() + QStringLiteral("/inspector-menu.png")));
  Spies->PopupMenu()->hide();
  Focus(form.Grid);

  // A closed data set offers nothing: the record alone runs at once.
  form.Table.Close();
  // Cleared so that an empty list after the key proves that no menu was offered.
  Shown.clear();
  QString caption;
  amb::test::onModal([&caption](QWidget* w) {
    auto* grid = qobject_cast<TGridRecEdit*>(w);
    ASSERT_NE(grid, nullptr);
    caption = grid->windowTitle();
    grid->close();
  });
  QTest::keyClick(form.Grid, Qt::Key_I, Qt::AltModifier);
  EXPECT_TRUE(Shown.isEmpty());
  EXPECT_EQ(caption, QStringLiteral("TFldsRec(t_doc)"));
  // The same key under the Russian layout.
  caption.clear();
  amb::test::onModal([&caption](QWidget* w) {
    caption = w->windowTitle();
    w->close();
  });
  Focus(form.Grid);
  QKeyEvent sha(QEvent::KeyPress, 0x0428, Qt::AltModifier, QString(QChar(0x0428)));  // Ш
  QApplication::sendEvent(form.Grid, &sha);
  EXPECT_EQ(caption, QStringLiteral("TFldsRec(t_doc)"));
  // Takes the list off the application again, so that keys in later tests do not pass through it.
  qApp->removeEventFilter(Spies);
}

TEST_F(AmbSpyTest, GridOnlyRunsTheQueryAtOnce) {
  TMTable table;
  table.CreateField(QStringLiteral("code"), ftInteger);
  table.Open();
  TDataSource source;
  source.SetDataSet(&table);
  TAmbForm window;
  auto* grid = new TAmbDBGrid(&window);
  grid->SetDataSource(&source);
  Focus(grid);
  bool inspected = false;
  amb::test::onModal([&inspected](QWidget* w) {
    inspected = qobject_cast<TGridRecEdit*>(w) != nullptr;
    w->close();
  });
  // Calls the list directly, without Install and its event filter. The window holds no record, so
  // the query is the single entry and no menu is needed.
  EXPECT_TRUE(Spies->HandleMessage(Qt::Key_I));
  EXPECT_TRUE(inspected);
  grid->SetDataSource(nullptr);
}

TEST_F(AmbSpyTest, MonitorAndWindowListRunAtOnce) {
  int lists = 0;
  ShowWindowListHook = [&lists] { ++lists; };
  EXPECT_TRUE(Spies->HandleMessage(Qt::Key_0));
  EXPECT_EQ(lists, 1);
  ShowWindowListHook = nullptr;
  // The key toggles the monitor, whose state depends on what ran earlier, so the test compares
  // with the state before and not with a fixed value.
  const bool wasShown = ExistingSqlMonitorForm() && ExistingSqlMonitorForm()->isVisible();
  EXPECT_TRUE(Spies->HandleMessage(Qt::Key_M));
  ASSERT_NE(ExistingSqlMonitorForm(), nullptr);
  EXPECT_NE(ExistingSqlMonitorForm()->isVisible(), wasShown);
  delete ExistingSqlMonitorForm();
  EXPECT_FALSE(Spies->HandleMessage(Qt::Key_F)) << "no kind for the key";
}

TEST_F(AmbSpyTest, DatabaseInfoShowsTheConnectionWithoutPasswordAndOffersNothingWhileOpen) {
  TAmbDatabase* db = amb::test::OpenCurrentOnTest();
  // Kept to restore the connection string before the database is freed; the password is added to
  // show that the window strips it.
  const QString conn = db->ConnectionString;
  db->ConnectionString = conn + QStringLiteral(";Password=secret");
  Shown.clear();
  QStringList params;
  // Both start as true so that offered fails its check below if the handler never runs.
  bool offered = true, rightsVisible = true;
  amb::test::onModal([&](QWidget* w) {
    auto* form = qobject_cast<TFormDbSpy*>(w);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Database Info"));
    EXPECT_EQ(form->EConnected->text(), U("Да"));
    params = form->EParams->toPlainText().split(QLatin1Char('\n'));
    rightsVisible = form->Pages->isTabVisible(form->Pages->indexOf(form->PgRights));
    // Asked while the window is still open, since the second request must find nothing to offer.
    offered = form->findChild<QWidget*>() && Spies->HandleMessage(Qt::Key_U);
    EXPECT_TRUE(amb::test::grabPng(form, amb::test::screensFolder() + QStringLiteral("/database-info.png")));
    form->close();
  });
  EXPECT_TRUE(Spies->HandleMessage(Qt::Key_U)) << "the only connection runs at once";
  EXPECT_FALSE(offered) << "Alt+U with Database Info open offers nothing";
  // The keyword stays visible with an empty value, so the reader sees that a password is set.
  EXPECT_TRUE(params.contains(QStringLiteral("Password="))) << params.join('|').toStdString();
  EXPECT_FALSE(params.join(QLatin1Char('|')).contains(QStringLiteral("secret")));
  // The rights page is expected just when rights are active and there is at least one.
  EXPECT_EQ(rightsVisible, db->Rights().Active() && db->Rights().Count() > 0);
  db->ConnectionString = conn;
  FreeCurrentDatabase();
}

TEST(DatabaseInfoParams, PasswordValuesAreEmptied) {
  // The semicolon inside the quoted password does not split it, PWD counts as a password keyword
  // too, and the space before it is trimmed.
  EXPECT_EQ(ConnectionParamLines(QStringLiteral("Data Source=h; PWD=x;Password=\"a;b\";User ID=u")),
            (QStringList{QStringLiteral("Data Source=h"), QStringLiteral("PWD="), QStringLiteral("Password="), QStringLiteral("User ID=u")}));
}

}  // namespace
