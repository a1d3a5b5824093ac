// The accounting menu: its tree, what the rights hide, one window per class, the status bar;
// and the uniqueness check edit windows run before a save.
#include "AmbFormList.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhRecords.h"
#include "BuhRights.h"
#include "CheckUniq.h"
#include "EntryPagesFixture.h"
#include "GridProv.h"
#include "GridProvOper.h"
#include "GridTools.h"
#include "LibMainHooks.h"
#include "GuiTest.h"
#include "MenuBuh.h"
#include "SessionSettings.h"
#include "WindowActions.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

using entrytest::U;

// A stand-in for a list window that a library above this one registers for a menu item.
class TTstMenuList : public TGridTools {
  Q_OBJECT
public:
  // Q_INVOKABLE makes the constructor callable through Qt's meta-object, so a window can be
  // created from its class alone.
  Q_INVOKABLE explicit TTstMenuList(QWidget* Parent = nullptr) : TGridTools(Parent) {
    setWindowTitle(QStringLiteral("Журнал"));
    // With no filter asked first, triggering the menu item leads straight to the list, and the
    // tests need no handler for a filter window.
    AskFilter = false;
    SetRights(RecordActionSet());
  }
  // One constant row, so the list opens without depending on any table.
  void BuildQuery() override { qSelect->SQL().Assign({QStringLiteral("SELECT 1 AS Id")}); }
};

namespace {

class MenuBuhTest : public entrytest::EntryPagesTest {
protected:
  // The budget is reset on both sides of a test because it is shared state that outlives the menu.
  // Place 03 is the value the status bar test expects to read back.
  void SetUp() override {
    EntryPagesTest::SetUp();
    ResetBudgetState();
    SetCurrentPlace(QStringLiteral("03"));
  }
  // Undoes the shared state a test may leave: budget, opener, menu window and rights. It also
  // covers a test that stops early at a failed ASSERT. The base TearDown runs last, after
  // everything built on its setup is gone.
  void TearDown() override {
    ResetBudgetState();
    // An empty opener cancels the registration. The developer mode test relies on this, as it does
    // not clear nObor itself.
    RegisterBuhMenuOpener(QStringLiteral("nObor"), {});
    FreeBuhMenuWindow();
    FreeBuhRights();
    EntryPagesTest::TearDown();
  }
  // Returns the captions in menu order. It asks the actions, not the popup, so the menu need not
  // be open on screen.
  static QStringList Visible(QMenu* Menu) {
    QStringList out;
    for (QAction* a : Menu->actions())
      if (!a->isSeparator() && a->isVisible()) out << a->text();
    return out;
  }
  static QStringList VisibleMenus(TmenuBuh& M) {
    QStringList out;
    for (QAction* a : M.MainMenu->actions())
      if (a->isVisible()) out << a->text();
    return out;
  }
};

TEST_F(MenuBuhTest, TreeAndStatusBar) {
  TmenuBuh menu;
  menu.show();
  QApplication::processEvents();
  // Items whose windows are not linked in stay hidden, and so does a menu left empty.
  EXPECT_EQ(VisibleMenus(menu), (QStringList{U("Проводки"), U("Отчеты по пров."), U("Справочники"), U("Конфигурация")}));
  EXPECT_EQ(Visible(menu.Nbuhs), (QStringList{U("Журнал проводок"), U("Журнал операций"), U("Документы типовых операций")}));
  EXPECT_EQ(Visible(menu.nReports), QStringList{U("Просмотр отчетов")});
  EXPECT_EQ(Visible(menu.nConfig), (QStringList{U("Бюджет"), U("Настройка на план счетов"), U("Выход")}));
  // Only the first four items are compared by position. "ЦОУ" is counted separately because it
  // appears only when its table exists in the database.
  const QStringList refs = Visible(menu.nSpr);
  EXPECT_EQ(refs.mid(0, 4), (QStringList{U("План счетов"), U("Шаблоны операций"), U("Допустимые проводки"), U("Недопустимые проводки")}));
  EXPECT_EQ(refs.count(U("ЦОУ")), CouTableExists() ? 1 : 0);
  EXPECT_EQ(menu.PPlan->text(), U(" План счетов: P1"));
  EXPECT_EQ(menu.EBudget->text(), U("Бюджет: Не определен"));
  EXPECT_EQ(menu.EPlace->text(), U("Раб.место: 03"));
  // Only the beginning is compared; the rest of the period is left open.
  EXPECT_TRUE(menu.ECalcMY->text().startsWith(U("Расч.период: с 01.01.")));
  EXPECT_FALSE(menu.ButtonBar->isEnabled());
  // Read as plain text, not in a disabled control's grey.
  for (QLabel* l : {menu.EBudget, menu.EShuser, menu.EPlace, menu.ECalcMY})
    EXPECT_LT(amb::test::textInk(l), 100) << l->objectName().toStdString();
  EXPECT_EQ(FtpDefaultDir, U("//home/ЦОУ/EXE/"));
  // The status bar follows the current budget.
  Admin->Exec(U("INSERT INTO BuhSrcFin (Id, Shifr, Name) VALUES (5, 'Б5', 'Пятый') ON CONFLICT DO NOTHING"));
  // Nothing is called on the menu between the change and the check, so the label has to follow the
  // budget by itself. Code 0 stands for no budget and brings back "Не определен".
  SetCurrentBudCode(5);
  EXPECT_EQ(menu.EBudget->text(), U("Бюджет: Б5"));
  SetCurrentBudCode(0);
  EXPECT_EQ(menu.EBudget->text(), U("Бюджет: Не определен"));
  // A second show adds no second "ЦОУ".
  menu.hide();
  // The same menu object is shown again, so whatever it does on show runs a second time over items
  // that already exist.
  menu.show();
  QApplication::processEvents();
  EXPECT_EQ(Visible(menu.nSpr).count(U("ЦОУ")), refs.count(U("ЦОУ")));

  // A registered opener shows its item, and the submenu with it.
  RegisterBuhMenuOpener(QStringLiteral("nObor"), {TFormClass::Of<TTstMenuList>(), false, nullptr});
  // The opener was registered while the menu was on screen; hiding and showing it makes the menu
  // look at the openers again.
  menu.hide();
  menu.show();
  EXPECT_EQ(Visible(menu.nReports), (QStringList{U("Сводная сальдо-оборотная ведомость"), U("Просмотр отчетов")}));
  RegisterBuhMenuOpener(QStringLiteral("nObor"), {});
  EXPECT_TRUE(amb::test::grabPng(&menu, amb::test::screensFolder() + QStringLiteral("/accounting-menu.png")));
  // popup() returns at once, where exec() would block until the menu closed and the picture could
  // not be taken.
  menu.nSpr->popup(menu.mapToGlobal(QPoint(0, 20)));
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(menu.nSpr, amb::test::screensFolder() + QStringLiteral("/accounting-menu-references.png")));
  menu.nSpr->close();
}

TEST_F(MenuBuhTest, RightsHideEntriesReportsAndChart) {
  // Entry rights decide both the entries menu and the reports menu, while chart rights decide only
  // the chart item. The second case shows that adding and changing without viewing is not enough:
  // both entry menus disappear.
  struct TCase {
    const char* Name;
    TActionSet Entries;
    TActionSet Plan;
    bool EntriesShown;
    bool PlanShown;
  };
  const TCase cases[] = {
      {"all", MakeActionSet({actView, actAdd}), MakeActionSet({actView}), true, true},
      {"no entry view", MakeActionSet({actAdd, actChange}), MakeActionSet({actView}), false, true},
      {"no chart view", MakeActionSet({actView}), MakeActionSet({actChange}), true, false},
  };
  for (const TCase& c : cases) {
    // The rights are set before the menu is built, and each pass builds a new one, so no
    // visibility carries over from the case before.
    EnsureBuhRights().EntryRights = c.Entries;
    EnsureBuhRights().PlanRights = c.Plan;
    TmenuBuh menu;
    menu.show();
    QApplication::processEvents();
    EXPECT_EQ(menu.Nbuhs->menuAction()->isVisible(), c.EntriesShown) << c.Name;
    EXPECT_EQ(menu.nReports->menuAction()->isVisible(), c.EntriesShown) << c.Name;
    EXPECT_EQ(menu.ngAcc->isVisible(), c.PlanShown) << c.Name;
  }
}

// "Журнал проводок" opened twice brings back the one window of its class, its filter first.
TEST_F(MenuBuhTest, OneWindowPerClass) {
  InstallLibMainHooks();
  TmenuBuh menu;
  menu.show();
  QApplication::processEvents();
  // Qt does not trigger a hidden action, so without this check the handlers below would wait for
  // windows that never open.
  ASSERT_TRUE(menu.gProv->isVisible());
  QList<QWidget*> shown;
  for (int i = 0; i < 2; ++i) {
    // Two modal windows follow each other: the outer handler receives the filter, the inner one
    // the entry book. The inner handler must be set before F2 is sent, because that key press
    // opens the book. Closing the book lets trigger() return.
    amb::test::onModal([&](QWidget* Filter) {
      amb::test::onModal([&](QWidget* W) {
        shown << W;
        W->close();
      });
      QTest::keyClick(Filter, Qt::Key_F2);
    });
    menu.gProv->trigger();
  }
  // Stops here if a window did not appear, since the lines below index both elements.
  ASSERT_EQ(shown.size(), 2);
  // The same pointer twice means the window was closed but not destroyed, then shown again. The
  // cast below also needs that object still alive.
  EXPECT_EQ(shown[0], shown[1]);
  EXPECT_NE(qobject_cast<TGridProv*>(shown[0]), nullptr);
  EXPECT_EQ(FormList()->FindForm(&menu, QStringLiteral("TGridProv"), 0), shown[0]);
}

// In developer mode the windows open inside the menu's own area, listed on its bottom bar.
TEST_F(MenuBuhTest, DeveloperModeOpensMdiChildren) {
  RegisterBuhMenuOpener(QStringLiteral("nObor"), {TFormClass::Of<TTstMenuList>(), false, nullptr});
  TmenuBuh menu;
  // Set before show(), after which the area is expected to exist.
  menu.MdiMode = true;
  menu.show();
  QApplication::processEvents();
  ASSERT_NE(menu.MdiArea, nullptr);
  menu.nObor->trigger();
  // The second trigger must find the window opened by the first, hence one subwindow and one
  // button on the bar.
  menu.nObor->trigger();
  QApplication::processEvents();
  ASSERT_EQ(menu.MdiArea->subWindowList().size(), 1);
  auto* list = qobject_cast<TTstMenuList*>(menu.MdiArea->subWindowList().first()->widget());
  ASSERT_NE(list, nullptr);
  // Not being modal is what lets both triggers return at once, with no handler to close the window
  // as in the test above.
  EXPECT_TRUE(list->NonModal);
  EXPECT_TRUE(list->FreeOnClose);
  EXPECT_EQ(menu.WindowBar->actions().size(), 1);
}

// The check counts the other rows of the table: a null Id counts every row with an Id.
TEST_F(MenuBuhTest, UniquenessCheck) {
  // Both rows share CBC 100 and differ in COSGU, 211 and 212, so each check below can be traced to
  // one row. Row 1 has no BudCode and row 2 no Name.
  Admin->Exec(QStringLiteral("TRUNCATE KassCBCOper; INSERT INTO KassCBCOper (Id, Name, CBC, COSGU, BudCode) VALUES (1,'Касса','100','211',NULL), (2,NULL,'100','212',5)"));
  auto table = CreateTableRec(Db->DatabaseName, QStringLiteral("KassCBCOper"), QStringLiteral("Id"), QStringLiteral("Id"));
  // Refers to the object held by table, which must stay in scope as long as rec is used.
  TTableRec& rec = *table;
  rec.ClearValues();
  rec.FieldByName(QStringLiteral("Id"))->Clear();
  rec.FieldByName(QStringLiteral("CBC"))->SetAsString(QStringLiteral("100"));
  rec.FieldByName(QStringLiteral("COSGU"))->SetAsString(QStringLiteral("211"));
  EXPECT_TRUE(rec.FieldByName(QStringLiteral("Id"))->IsNull());
  // With a null Id no row counts as the record itself, so row 1 with 100 and 211 is a duplicate.
  EXPECT_FALSE(TCheckUniq::IsUnique(&rec, QStringLiteral("Id"), QStringLiteral("CBC;COSGU")));
  // With no fields to compare there is nothing to repeat, and the record passes.
  EXPECT_TRUE(TCheckUniq::IsUnique(&rec, QString(), QString()));
  rec.FieldByName(QStringLiteral("Id"))->SetAsInteger(1);
  // The values are the same as before, but row 1 is now the record itself and is left out; row 2
  // has 212.
  EXPECT_TRUE(TCheckUniq::IsUnique(&rec, QStringLiteral("Id"), QStringLiteral("CBC;COSGU")));
  rec.FieldByName(QStringLiteral("COSGU"))->SetAsString(QStringLiteral("212"));
  // 100 and 212 now match row 2, which is another record.
  EXPECT_FALSE(TCheckUniq::IsUnique(&rec, QStringLiteral("Id"), QStringLiteral("CBC;COSGU")));
  // Adding BudCode parts them again: it was never set in the record, while row 2 holds 5.
  EXPECT_TRUE(TCheckUniq::IsUnique(&rec, QStringLiteral("Id"), QStringLiteral("CBC;COSGU;BudCode")));
  // Text compares ignoring case.
  rec.FieldByName(QStringLiteral("Id"))->SetAsInteger(2);
  // As record 2 it is compared with row 1, whose "Касса" equals "КАССА" once case is ignored,
  // Cyrillic letters included.
  rec.FieldByName(QStringLiteral("Name"))->SetAsString(U("КАССА"));
  EXPECT_FALSE(TCheckUniq::IsUnique(&rec, QStringLiteral("Id"), QStringLiteral("Name")));
  try {
    // An unknown field must raise an error and not be skipped, or the check would quietly compare
    // CBC alone.
    TCheckUniq::IsUnique(&rec, QStringLiteral("Id"), QStringLiteral("CBC;Nope"));
    ADD_FAILURE() << "no error for a missing field";
  } catch (const EChkUniq& e) {
    EXPECT_EQ(e.Message(), U(": Поле Nope не найдено."));
  }
}

// The entry book and the operations journal get their openers once; one a program registered
// before stays.
TEST(EntryMenuOpeners, RegisteredUnlessTheProgramHasOne) {
  // One item starts empty and the other taken, so a single call shows both outcomes.
  RegisterBuhMenuOpener(QStringLiteral("gProv"), {});
  RegisterBuhMenuOpener(QStringLiteral("gProvOper"), {TFormClass::Of<TTstMenuList>(), false, nullptr});
  RegisterEntryMenuOpeners();
  const TBuhMenuOpener* book = FindBuhMenuOpener(QStringLiteral("gProv"));
  ASSERT_NE(book, nullptr);
  EXPECT_TRUE(bool(book->Run));
  const TBuhMenuOpener* journal = FindBuhMenuOpener(QStringLiteral("gProvOper"));
  ASSERT_NE(journal, nullptr);
  EXPECT_FALSE(bool(journal->Run));
  EXPECT_EQ(journal->FormClass.ClassName(), QStringLiteral("TTstMenuList"));
  RegisterBuhMenuOpener(QStringLiteral("gProv"), {});
  RegisterBuhMenuOpener(QStringLiteral("gProvOper"), {});
}

}  // namespace

#include "MenuBuh_test.moc"
