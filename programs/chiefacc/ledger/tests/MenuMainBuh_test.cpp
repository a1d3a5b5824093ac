// chiefacc's main window: its caption, the visibility rules over its menus, the documents item,
// and the pictures of the window, the documents list and a document with its entries.
#include "AmbDBGrid.h"
#include "AmbPageControl.h"
#include "BuhRefs.h"
#include "BuhRights.h"
#include "ChiefaccArm.h"
#include "DataSet.h"
#include "FltNumeric.h"
#include "FormDate.h"
#include "FormUD.h"
#include "DateEdit.h"
#include "GridDateOst.h"
#include "GridMessage.h"
#include "GridSpr.h"
#include "GridUD.h"
#include "GuiTest.h"
#include "LedgerFixture.h"
#include "MenuMainBuh.h"
#include "ProgramStart.h"
#include "ScriptedPrompter.h"
#include "WindowActions.h"

#include <QtGui/QHelpEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

using ledgertest::U;

namespace {

// The main window without the workstation's start (the test's database is open already).
class TTestMenu : public TmenuMainBuh {
public:
  // Lets a test run the visibility rules again after it has changed the centre or the rights.
  void Apply() { ApplyVisibility(); }
};

// Gives the menu a workstation of its own, Menu->Arm, beside the fixture's Arm. Tests steer it
// through MenuCou->CouNo and the shared objects behind BuhRights() and HeadRights.
class MenuMainBuhTest : public ledgertest::LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    Menu = std::make_unique<TTestMenu>();
    Menu->Arm->Started = true;
    MenuCou = static_cast<TCouSection*>(Menu->Arm->AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")));
    MenuCou->CouNo = 20;
    auto* buh = static_cast<TBuhSection*>(Menu->Arm->AddSection(ArmSectionClass<TBuhSection>(), U("Бухгалтерия")));
    // The menu's accounting section works on the fixture's open database, so it sees the rows that
    // the tests insert.
    buh->SetDatabase(Db);
    EnsureBuhRights();
  }
  void TearDown() override {
    // The menu goes first, while the rights and the database its section uses still exist; the
    // base class comes last.
    Menu.reset();
    FreeBuhRights();
    LedgerTest::TearDown();
  }
  std::unique_ptr<TTestMenu> Menu;
  TCouSection* MenuCou = nullptr;
};

// Checks the window's place and titles once, then runs a table of centres and rights against the
// set of menus that show.
TEST_F(MenuMainBuhTest, VisibilityRules) {
  Menu->show();
  QApplication::processEvents();
  // The menu window stands across the top of the screen, wholly on it.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(area.contains(Menu->frameGeometry()));
  // The 16 pixels here and the 40 below leave room for window frames and a desktop panel.
  EXPECT_GE(Menu->frameGeometry().width(), area.width() - 16);
  EXPECT_LT(Menu->frameGeometry().top(), area.top() + 40);
  EXPECT_EQ(Menu->windowTitle(), U("АРМ \"Итогар\""));
  EXPECT_EQ(Menu->Arm->GetTitle(), U("Итогар"));
  EXPECT_FALSE(Menu->nExcel->menuAction()->isVisible());

  struct Row {
    const char* Name;
    int Cou;
    bool Archive;
    bool MoveChart;
    bool CouRights;
    bool DocView;
    // Документы, Лимиты, Архив, Закрытие периода, Переход на новый план счетов, Планы счетов, Доступы к изменению ЦОУ
    const char* Visible;
  };
  const Row rows[] = {
      {"city head centre", 20, true, true, true, true, "D.ACMPR"},
      {"another centre: no closing, the plans stay", 35, true, true, false, true, "D.A..P."},
      {"head body: limits and closing", 100, true, false, false, true, "DLAC..."},
      {"no archive right and no chart move: no archive", 20, false, false, false, true, "D......"},
      {"documents without view", 20, true, true, false, false, "..ACMP."},
  };
  for (const Row& row : rows) {
    MenuCou->CouNo = row.Cou;
    BuhRights()->Archive = row.Archive;
    HeadRights->CanMoveChart = row.MoveChart;
    HeadRights->CanEditCouRights = row.CouRights;
    // Adding is allowed in both cases, so viewing alone decides whether the documents item shows.
    HeadRights->DocRights = row.DocView ? MakeActionSet({actView, actAdd}) : MakeActionSet({actAdd});
    Menu->Apply();
    // The order must match the letters below. A submenu is judged by its menuAction, since the
    // QMenu itself is not visible until it pops up.
    const QList<QAction*> items{Menu->nDocs, Menu->nLim->menuAction(), Menu->nArh->menuAction(), Menu->nClosePeriod,
                                Menu->nMoveChart, Menu->nPlans, Menu->nCouRights};
    const char* letters = "DLACMPR";
    QString seen;
    for (int i = 0; i < items.size(); ++i) seen += items[i]->isVisible() ? QLatin1Char(letters[i]) : QLatin1Char('.');
    EXPECT_EQ(seen.toStdString(), row.Visible) << row.Name;
  }
}

// "Документы" opens the one documents list; the pictures of the window, the list and a
// document with its entries.
TEST_F(MenuMainBuhTest, DocumentsItemAndPictures) {
  const int a = AddDoc("КОР-1", 6, 10, "1500", 7, 0, "Исправление КБК за май");
  const int b = AddDoc("РФ-1", 6, 30, "-2400", 7, 1, "Реформация баланса");
  // The two entries add up to the document's sum: 1000 + 500 = 1500.
  AddEntry(a, "101.1", "201", "1000", 6, 10, "КОР-1");
  AddEntry(a, "101.2", "201", "500", 6, 10, "КОР-1", "CBC2");
  AddEntry(b, "401.10", "201", "-2400", 6, 30, "РФ-1");
  Admin->Exec(U("INSERT INTO reference (code, type, shifr, name, del) VALUES (9117, 'Документ', 'БС', 'Бухгалтерская справка', 0)"
                " ON CONFLICT DO NOTHING;"));
  // No WHERE is needed: the seed emptied BUHUNIDOC, so just the two documents above are changed.
  Admin->Exec(QStringLiteral("UPDATE BUHUNIDOC SET CodeSpr=9117"));
  MenuCou->CouNo = 7;
  Menu->show();
  QApplication::processEvents();
  EXPECT_TRUE(Menu->nDocs->isVisible());
  EXPECT_TRUE(Menu->nDocTypes->isVisible());
  EXPECT_TRUE(amb::test::grabPng(Menu.get(), amb::test::screensFolder() + QStringLiteral("/chiefacc_main_window.png")));

  TAmbForm* made = nullptr;
  // The list is created ahead of the menu's call so that it can be made non-blocking and its date
  // filter switched off. OpenDocuments must then return this same window, not a second one.
  ASSERT_TRUE(Menu->FindOrCreateWindow(TFormClass::Of<TGridUD>(), made));
  auto* list = qobject_cast<TGridUD*>(made);
  ASSERT_NE(list, nullptr);
  list->NonModal = true;
  // With the filter on, the count of 2 would depend on its date range.
  list->FltDateReg->SetIsOn(false);
  EXPECT_EQ(Menu->OpenDocuments(), list);
  QApplication::processEvents();
  EXPECT_EQ(list->GetRecordCount(), 2) << list->qSelect->SQL().Text().toStdString();
  list->resize(980, 320);
  EXPECT_TRUE(amb::test::grabPng(list, amb::test::screensFolder() + QStringLiteral("/chiefacc_documents_list.png")));

  // Declared before the form, which gets a bare pointer to it, so the record is destroyed after
  // the form.
  auto rec = ReadDoc(a);
  std::unique_ptr<TFormUD> form(TChildFormAvto::CreateForRecord<TFormUD>(nullptr, actChange, rec.get()));
  form->resize(900, 460);
  form->show();
  QApplication::processEvents();
  ASSERT_NE(form->EntriesPage(), nullptr);
  // Both entries of КОР-1; the entry of РФ-1 must not appear here.
  EXPECT_EQ(form->EntriesPage()->GetRecordCount(), 2);
  EXPECT_TRUE(amb::test::grabPng(form.get(), amb::test::screensFolder() + QStringLiteral("/chiefacc_document_entries.png")));
  form->BtnCancel->click();
  list->close();
}

// "Справочники → Группы счетов" shows on a chart that uses account groups and opens the groups
// reference; on a chart without groups it stays hidden.
TEST_F(MenuMainBuhTest, AccountGroupsItemOpensTheGroupsReference) {
  Admin->Exec(QStringLiteral("TRUNCATE BuhPlanCfg; INSERT INTO BuhPlanCfg (Plan_Id, Kind) VALUES ('P0', 0), ('P1', 2011);"));
  Menu->show();
  QApplication::processEvents();
  for (const char* plan : {"P0", "P1"}) {
    // Passing through an empty plan makes the next call a real change even if that plan was
    // already current.
    SetCurrentPlanId(QString());
    SetCurrentPlanId(QLatin1String(plan));
    // The item's visibility is worked out when the submenu is about to open; raising the signal
    // does this without a popup. The loop ends on P1, the plan that the trigger below needs.
    emit Menu->nSpr->aboutToShow();
    EXPECT_EQ(Menu->nAccGroups->isVisible(), QLatin1String(plan) == QLatin1String("P1")) << plan;
  }
  ASSERT_NE(BuhGrpRef(), nullptr);
  InstallRefWindowHooks();
  const QString caption = BuhGrpRef()->GetListCaption();
  // Gathers top-level windows and also TFormDataSet forms embedded in the menu window, so the
  // reference is found however it opens. A widget may be listed twice, which does no harm to the
  // checks below.
  const auto windows = [&] {
    QList<QWidget*> all = QApplication::topLevelWidgets();
    for (QWidget* w : Menu->findChildren<QWidget*>())
      if (w->isWindow() || w->inherits("TFormDataSet")) all << w;
    return all;
  };
  const QList<QWidget*> before = windows();
  QStringList opened;
  // Set before the trigger, because a modal window would hold trigger() until it is closed. A
  // window that opens without blocking is caught by the loop after it.
  amb::test::onModal([&](QWidget* Window) {
    opened << Window->windowTitle();
    Window->close();
  });
  Menu->nAccGroups->trigger();
  QApplication::processEvents();
  for (QWidget* w : windows())
    if (!before.contains(w) && w->isVisible() && !opened.contains(w->windowTitle())) {
      opened << w->windowTitle();
      w->close();
    }
  EXPECT_TRUE(opened.contains(caption)) << caption.toStdString() << " / " << opened.join(QLatin1Char('|')).toStdString();
}

// The switch is a whole word in any letter case, with at most one slash or dash before it and
// spaces around it ignored. The first argument is the program's name and doesn't count.
TEST(ChiefaccOptions, SwitchAmbrelInAnyForm) {
  const QString exe = QStringLiteral("chiefacc");
  for (const char* arg : {"Ambrel", "/AMBREL", "-ambrel", " /Ambrel "}) EXPECT_TRUE(HasAmbrelSwitch({exe, QLatin1String(arg)})) << arg;
  for (const char* arg : {"Ambrel2", "//Ambrel", "x"}) EXPECT_FALSE(HasAmbrelSwitch({exe, QLatin1String(arg)})) << arg;
  EXPECT_FALSE(HasAmbrelSwitch({QStringLiteral("Ambrel")}));
}

// Hints stay four times as long as Qt keeps them; a widget's own duration is left alone.
TEST(ChiefaccOptions, LongHints) {
  InstallLongHints();
  QWidget plain, own;
  own.setToolTipDuration(500);
  for (QWidget* w : {&plain, &own}) {
    w->setToolTip(QStringLiteral("подсказка"));
    // The duration is set while the tooltip event passes through the application, so the event is
    // sent directly and takes effect before sendEvent returns.
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(w, &tip);
  }
  // Qt shows a text this short for 10000 ms, and 4 * 10000 = 40000.
  EXPECT_EQ(plain.toolTipDuration(), 40000);
  EXPECT_EQ(own.toolTipDuration(), 500);
}

}  // namespace

namespace {

// "Закрытие периода" and "Удаление остатков" from the menu: the period in the status line
// follows each of them.
TEST_F(MenuMainBuhTest, ArchiveItemsMoveTheOpenPeriod) {
  const QString yearStart = QDate(Y, 1, 1).toString(QStringLiteral("dd.MM.yyyy"));
  const QString closed = QDate(Y, 3, 11).toString(QStringLiteral("dd.MM.yyyy"));
  CloseBefore(1, 1);
  Menu->show();
  QApplication::processEvents();
  EXPECT_EQ(Menu->ECalcMY->text(), U("Расч.период: с ") + yearStart);

  // The handlers are nested in the order the windows appear: the one for the log is set before
  // BtnOk is clicked, since that click starts the closing which brings the log up.
  amb::test::onModal([this](QWidget* Window) {
    auto* dialog = qobject_cast<TFormDate*>(Window);
    ASSERT_NE(dialog, nullptr) << Window->metaObject()->className();
    EXPECT_EQ(dialog->windowTitle().left(16), U("Закрытие периода"));
    // The chosen day is the last closed one: closing by 10 March opens the period from 11 March,
    // the date in closed.
    dialog->eDate->SetDate(D(3, 10));
    // The process log stays for the user to read and close.
    amb::test::onModal([](QWidget* Log) {
      auto* log = qobject_cast<TGridMessage*>(Log);
      ASSERT_NE(log, nullptr) << Log->metaObject()->className();
      log->BtnBreak->click();
    });
    dialog->BtnOk->click();
  });
  Menu->nClosePeriod->trigger();
  QApplication::processEvents();
  EXPECT_EQ(Menu->ECalcMY->text(), U("Расч.период: с ") + closed);

  amb::test::ScriptedPrompter prompter;
  // The answer is prepared before the trigger, because the question comes up while the menu item
  // is still running.
  prompter.AnswerYes();
  amb::test::onModal([](QWidget* Window) {
    auto* list = qobject_cast<TGridDateClose*>(Window);
    ASSERT_NE(list, nullptr) << Window->metaObject()->className();
    list->BtnSelect->trigger();
  });
  Menu->nDelOst->trigger();
  QApplication::processEvents();
  // The question names the balance date 11 March. Once that balance is deleted, the period falls
  // back to the earlier closing, 1 January.
  EXPECT_EQ(prompter.Texts(), QStringList{U("Вы действительно хотите удалить остатки за ") + closed});
  EXPECT_EQ(Menu->ECalcMY->text(), U("Расч.период: с ") + yearStart);
}

}  // namespace
