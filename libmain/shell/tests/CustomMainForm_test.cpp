/*
 * Drives a main window through its references menu, start and exit, window reuse, Windows menu and
 * status bar, and compares what it shows and returns with fixed expectations. TTestMainForm feeds
 * the menu a chosen list of numbers, TTestArm counts starts and stops, and TChildForm can refuse
 * to close. The tests talk to the window through process-wide state: the current arm, the form
 * list, the exit option and the MainFormHooks callbacks. MainFormTest creates the form list before
 * a test and resets the hooks, the option and the main form afterwards, so one test does not leak
 * into the next.
 */
#include "AmbApplication.h"
#include "AmbDatabase.h"
#include "AmbForm.h"
#include "AmbFormList.h"
#include "CustomArm.h"
#include "CustomMainForm.h"
#include "GuiTest.h"
#include "RefRegList.h"
#include "ScriptedPrompter.h"
#include "SessionSettings.h"
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TTestArm : public TCustomArm {
public:
  int Starts = 0;
  int Stops = 0;
  // Reports success without touching Started; the start test checks that the flag is nevertheless
  // true once the main window has been shown.
  bool Start() override {
    ++Starts;
    return true;
  }
  void Stop() override {
    ++Stops;
    Started = false;
  }
};

class TTestMainForm : public TCustomMainForm {
  Q_OBJECT
public:
  QList<int> Refs;

  using TCustomMainForm::AddStatusItem;
  using TCustomMainForm::NewStatusBar;

protected:
  // Replaces whatever Numbers held with Refs, so Refs must be filled before the window is shown. A
  // 0 stands for a separator.
  void ListMenuRefs(QMenu*, QList<int>& Numbers) override { Numbers = Refs; }
};

class TChildForm : public TAmbForm {
  Q_OBJECT
public:
  explicit TChildForm(QWidget* Parent = nullptr) : TAmbForm(Parent) {}
  bool Refuse = false;

protected:
  // Overwrites the incoming CanClose in both directions: Refuse alone decides, and it can be
  // flipped between two close attempts on the same window.
  void CloseQuery(bool& CanClose) override { CanClose = !Refuse; }
};

class MainFormTest : public ::testing::Test {
protected:
  void SetUp() override { CreateFormList(); }
  // Runs after the test body's locals are gone. Several hooks capture such locals by reference, so
  // leaving one installed would let a later test call into dead variables.
  void TearDown() override {
    GlbMainAskOnExit = false;
    MainFormHooks::RefCaption = nullptr;
    MainFormHooks::RefAccess = nullptr;
    MainFormHooks::OpenRefWindow = nullptr;
    MainFormHooks::AddRightGroup = nullptr;
    MainFormHooks::PrepareListWindow = nullptr;
    MainFormHooks::ExecuteListWindow = nullptr;
    TAmbApplication::SetMainForm(nullptr);
    FreeFormList();
  }
  // Gives the menu's texts in order, with "-" for a separator. Hidden actions are listed too,
  // since visibility is not checked.
  static QStringList Texts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
  }
};

// Reference objects stand in for the reference layer here: the main window only passes them on.
struct TFakeRef : TRefListItem {
  TCustomRef* AsCustomRef() override { return reinterpret_cast<TCustomRef*>(this); }
  int GetNumber() const override { return 8; }
  void SetNumber(int) override {}
  QString GetName() const override { return QStringLiteral("Cash"); }
  QString GetCaption() const override { return QStringLiteral("Кассы"); }
  TAmbVirtualDatabase* GetDatabase() const override { return nullptr; }
};

TEST_F(MainFormTest, TheReferencesMenuFollowsTheProgramsList) {
  TTestMainForm main;
  // Number 5 is known neither to the registration list nor to the database here, so it yields no
  // item, while both zeros still become separators.
  main.Refs = {0, 5, 0};
  main.show();
  EXPECT_EQ(Texts(main.NMFRef), (QStringList{QStringLiteral("-"), QStringLiteral("-")}));

  RefRegList().Register(7, QStringLiteral("Banks"), QStringLiteral("Банки"));
  auto* cash = new TFakeRef;  // the list owns it
  CurrentDatabase()->RefList().Add(cash);
  MainFormHooks::RefCaption = [](TCustomRef*) { return QStringLiteral("Кассы"); };
  TTestMainForm second;
  // Mixes the sources: 7 takes its caption from the registration list, 0 is a separator, 5 is
  // unknown and dropped, and 8 is found through the database's list and captioned by the hook.
  // Four numbers thus give three entries.
  second.Refs = {7, 0, 5, 8};
  second.show();
  EXPECT_EQ(Texts(second.NMFRef), (QStringList{QStringLiteral("Банки"), QStringLiteral("-"), QStringLiteral("Кассы")}));
  EXPECT_EQ(second.FindRefMenuItem(8)->text(), QStringLiteral("Кассы"));
  EXPECT_EQ(second.FindRefMenuItem(5), nullptr);
  second.SetMenuImage(8, 3);
  EXPECT_EQ(second.FindRefMenuItem(8)->property("ImageIndex").toInt(), 3);
  second.SetMenuImage(99, 3);  // no such item: nothing happens

  // A click: not found, no access, opened.
  amb::test::ScriptedPrompter prompter;
  // Two answers for two messages: item 7 is registered but has no reference object, and item 8 is
  // refused by the access hook. The later successful click asks nothing.
  prompter.Answer(IDOK).Answer(IDOK);
  second.FindRefMenuItem(7)->trigger();
  // Captured by reference, so setting it to true further down changes the hook's answer without
  // installing it again.
  bool access = false;
  MainFormHooks::RefAccess = [&access](TCustomRef*) { return access; };
  second.FindRefMenuItem(8)->trigger();
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("Справочник с номером 7 не найден!"),
                                           QStringLiteral("Нет доступа к справочнику \"Кассы\"")}));
  // A failed click also hides its item, whether the reference was missing or access was denied.
  EXPECT_FALSE(second.FindRefMenuItem(7)->isVisible());
  EXPECT_FALSE(second.FindRefMenuItem(8)->isVisible());
  access = true;
  QList<bool> opened;
  MainFormHooks::OpenRefWindow = [&](TCustomRef* ref, QWidget* parent, bool modeless) {
    EXPECT_EQ(ref, cash->AsCustomRef());
    EXPECT_EQ(parent, &second);
    opened << modeless;
  };
  // This setting is what must arrive as the third argument of OpenRefWindow.
  second.ModelessWindows = true;
  second.FindRefMenuItem(8)->trigger();
  EXPECT_EQ(opened, QList<bool>{true});
}

TEST_F(MainFormTest, StartsTheWorkstationOnceAndAsksBeforeExit) {
  TTestArm arm;
  // Must precede show(), because showing the main window is what starts the current arm.
  arm.SetAsCurrent();
  QStringList groups;
  MainFormHooks::AddRightGroup = [&groups](const QString& g) { groups << g; };
  TTestMainForm main;
  EXPECT_EQ(TAmbApplication::MainForm(), &main);
  EXPECT_EQ(main.NMFExit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F10")));
  main.show();
  EXPECT_EQ(arm.Starts, 1);
  EXPECT_TRUE(arm.Started);
  EXPECT_EQ(groups, QStringList{QStringLiteral("Справочники")});
  // Showing the window again must not start the arm a second time, so the counter stays at 1.
  main.hide();
  main.show();
  EXPECT_EQ(arm.Starts, 1);

  // A second main window is not the program's: it starts nothing.
  TTestMainForm second;
  // Cleared so that an already running arm cannot explain the result: StartWorkstation() answers
  // true on the second window, yet Starts stays at 1.
  arm.Started = false;
  EXPECT_TRUE(second.StartWorkstation());
  EXPECT_EQ(arm.Starts, 1);
  arm.Started = true;

  GlbMainAskOnExit = true;
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerNo();
  EXPECT_FALSE(main.close());
  EXPECT_TRUE(main.isVisible());
  EXPECT_EQ(arm.Stops, 0);
  // ASSERT rather than EXPECT, since the lines below index the first entry and need it to exist.
  ASSERT_EQ(prompter.Asked().size(), 1);
  EXPECT_EQ(prompter.Asked()[0].Text, QStringLiteral("Вы хотите выйти из программы?"));
  EXPECT_EQ(prompter.Asked()[0].Caption, QStringLiteral("Выход"));
  EXPECT_EQ(prompter.Asked()[0].Flags, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1);

  prompter.AnswerYes();
  // The menu command takes the same path as close(): it uses up the Yes answer, hides the window
  // and stops the arm.
  main.NMFExit->trigger();
  EXPECT_FALSE(main.isVisible());
  EXPECT_EQ(arm.Stops, 1);

  // With the option off nothing is asked.
  GlbMainAskOnExit = false;
  main.show();
  prompter.Clear();
  EXPECT_TRUE(main.close());
  EXPECT_TRUE(prompter.Asked().isEmpty());
}

TEST_F(MainFormTest, ARefusingChildKeepsTheProgramOpen) {
  TTestArm arm;
  arm.SetAsCurrent();
  TTestMainForm main;
  main.show();
  TChildForm* child = nullptr;
  ASSERT_TRUE(main.FindOrCreateWindow(child));
  // Shown as a window of its own, outside the MDI area, yet its refusal still holds the main
  // window open.
  child->ShowPlain();
  child->Refuse = true;
  EXPECT_FALSE(main.close());
  EXPECT_TRUE(main.isVisible());
  EXPECT_TRUE(child->isVisible());
  EXPECT_EQ(arm.Stops, 0);

  // An MDI child is asked before anything closes.
  child->Refuse = false;
  auto* mdi = new TChildForm;
  mdi->ShowMdiChild(main.MdiArea());
  mdi->Refuse = true;
  // The plain child now agrees and only the MDI child refuses. That the plain child stays visible
  // shows that the questions come before the first window is closed.
  EXPECT_FALSE(main.close());
  EXPECT_TRUE(child->isVisible());
  EXPECT_EQ(arm.Stops, 0);

  mdi->Refuse = false;
  EXPECT_TRUE(main.close());
  EXPECT_FALSE(child->isVisible());
  EXPECT_EQ(arm.Stops, 1);
  // Closing only hid this window, so the test still owns it and frees it.
  delete child;
}

TEST_F(MainFormTest, OpenWindowReusesTheOpenWindow) {
  TTestMainForm main;
  main.show();
  main.ModelessWindows = true;
  main.WindowCloseAction = 2;
  QList<QPair<bool, int>> prepared;
  // Records the arguments of every call, so the single pair {true, 2} checked below proves both
  // the values passed and that reuse does not prepare the window again.
  MainFormHooks::PrepareListWindow = [&prepared](QWidget*, bool nonModal, int closeAction) {
    prepared << qMakePair(nonModal, closeAction);
    return true;
  };
  // The return value says whether the hook handled the window; result counts only then. A form
  // without the "list" property reads as false and falls through to the modal path.
  MainFormHooks::ExecuteListWindow = [](QWidget* form, int& result) {
    if (form->property("list").toBool()) result = 42;
    return form->property("list").toBool();
  };
  TChildForm* first = nullptr;
  TChildForm* again = nullptr;
  EXPECT_TRUE(main.FindOrCreateWindow(first, 3));
  // The same class and the same number 3 find the existing window: false means nothing was
  // created, and the pointer is still filled in.
  EXPECT_FALSE(main.FindOrCreateWindow(again, 3));
  EXPECT_EQ(again, first);
  EXPECT_EQ(prepared, (QList<QPair<bool, int>>{{true, 2}}));
  EXPECT_EQ(FormList()->FindItemByForm(first)->ParentForm, &main);

  // A plain window is shown modally and answers its modal result; a list window runs.
  amb::test::onModal([](QWidget* w) { static_cast<TAmbForm*>(w)->SetModalResult(mrOk); });
  EXPECT_EQ(main.OpenWindow<TChildForm>(3), mrOk);
  first->setProperty("list", true);
  EXPECT_EQ(main.OpenWindow<TChildForm>(3), 42);
  delete first;
}

// A window with a small table, as a program's list windows look.
TAmbForm* DocumentWindow(const QString& caption, const QStringList& rows) {
  auto* form = new TAmbForm;
  form->setWindowTitle(caption);
  auto* layout = new QVBoxLayout(form);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* grid = new QTableWidget(int(rows.size()), 3, form);
  grid->setHorizontalHeaderLabels({QStringLiteral("Номер"), QStringLiteral("Дата"), QStringLiteral("Сумма")});
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < 3; ++c) grid->setItem(r, c, new QTableWidgetItem(rows[r].section(QLatin1Char('|'), c, c)));
  grid->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(grid);
  return form;
}

TEST_F(MainFormTest, WindowsMenuOfAnMdiProgram) {
  TTestMainForm main;
  main.setWindowTitle(QStringLiteral("Платёжные документы"));
  main.NMFWindows->menuAction()->setVisible(true);
  main.resize(900, 560);
  main.show();
  TAmbForm* orders = DocumentWindow(QStringLiteral("Платёжные поручения"),
                                    {QStringLiteral("118|02.09.2024|15 000,00"), QStringLiteral("119|02.09.2024|2 340,50"),
                                     QStringLiteral("120|03.09.2024|98 100,00")});
  TAmbForm* statements = DocumentWindow(QStringLiteral("Выписки банка"),
                                        {QStringLiteral("31|30.08.2024|115 440,50"), QStringLiteral("32|02.09.2024|17 340,50")});
  FormList()->Add(&main, orders);
  FormList()->Add(&main, statements);
  orders->ShowMdiChild(main.MdiArea())->setGeometry(10, 10, 470, 260);
  statements->ShowMdiChild(main.MdiArea())->setGeometry(200, 140, 470, 260);

  // Activating the menu bar entry pops the menu up, and the events must be processed before its
  // contents and picture are checked.
  main.menuBar()->setActiveAction(main.NMFWindows->menuAction());
  QApplication::processEvents();
  ASSERT_TRUE(main.NMFWindows->isVisible());
  // The numbering runs against the opening order: the statements window, shown last, gets 1. The
  // ampersand makes the digit the item's keyboard shortcut.
  EXPECT_EQ(Texts(main.NMFWindows),
            (QStringList{QStringLiteral("Свернуть"), QStringLiteral("Восстановить"), QStringLiteral("Развернуть"),
                         QStringLiteral("Закрыть"), QStringLiteral("Список окон..."), QStringLiteral("-"),
                         QStringLiteral("&1 Выписки банка"), QStringLiteral("&2 Платёжные поручения")}));

  // The open menu is a window of its own: it is painted onto the main window's picture.
  QPixmap shot = main.grab();
  {
    // The inner block ends the painter before the pixmap is saved. A popup's pos() is in screen
    // coordinates, hence the mapping into the main window.
    QPainter painter(&shot);
    painter.drawPixmap(main.mapFromGlobal(main.NMFWindows->pos()), main.NMFWindows->grab());
  }
  const QString path = amb::test::screensFolder() + QStringLiteral("/main-window.png");
  QDir().mkpath(amb::test::screensFolder());
  EXPECT_TRUE(shot.save(path, "PNG"));
}

// The bar of the budget, the workplace and the user answers no click, yet reads as plainly as
// the menu above it, not in the greyed type of a disabled control.
TEST_F(MainFormTest, DisplayOnlyStatusBarReadsAsPlainText) {
  TTestMainForm main;
  QToolBar* bar = main.NewStatusBar("ButtonBar");
  QAction* user = main.AddStatusItem(bar, "EShuser", QStringLiteral("Пользователь: admin"));
  main.resize(600, 300);
  main.show();
  QApplication::processEvents();
  EXPECT_FALSE(bar->isEnabled());
  QWidget* button = bar->widgetForAction(user);
  ASSERT_NE(button, nullptr);
  const QImage shot = button->grab().toImage();
  // Starts at the lightest grey, so an empty picture fails as well. Black text brings it near 0,
  // whereas text no darker than 120 would leave it above the limit of 100.
  int darkest = 255;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) darkest = std::min(darkest, qGray(shot.pixel(x, y)));
  EXPECT_LT(darkest, 100);
}

}  // namespace

#include "CustomMainForm_test.moc"
