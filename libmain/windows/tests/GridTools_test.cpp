/*
 * Drives toolbar list windows over in-memory tables and checks what the user would see: visible
 * commands, window size, current row, marks and the text handed to the clipboard. A typical test
 * sets the global switches, makes a window, shows it and then triggers actions, sends keys or
 * emits menu signals by hand. TOptionsGuard comes first in tests that change switches, so its
 * restore runs after the window is destroyed. Dialogs, clipboard and value display are replaced by
 * hooks, which keeps the tests from waiting for a person. The last test saves a composed picture
 * of a window with its menu open.
 */
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include "ComponentUtils.h"
#include "GridCustomDataSet.h"
#include "GridToolBarStyle.h"
#include "StrUtils.h"
#include "GridToolsTestSupport.h"
#include "GuiTest.h"
#include "FormFind.h"
#include "ToolbarItems.h"

#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using gridtools::CurrentId;
using gridtools::SendKey;
using gridtools::TMemList;
using gridtools::TOptionsGuard;
using gridtools::TSettingsFiles;

namespace {

bool Shown(QObject* c) { return GetComponentVisible(c); }

// Events are processed before returning, so work queued by showing and activating the window is
// done when the test goes on.
void ShowWindow(QWidget* w) {
  w->show();
  QApplication::setActiveWindow(w);
  QApplication::processEvents();
}

// ---- helpers without windows ----

TEST(GridHelpers, MarkedKeysConditionWritesOneKeyAsEqualsAndSeveralAsIn) {
  // The result starts with a space so it can follow a field name directly. An empty key list gives
  // an empty text, not " IN ()", which SQL would reject.
  EXPECT_EQ(MarkedKeysCondition({5}), QStringLiteral(" = 5"));
  EXPECT_EQ(MarkedKeysCondition({5, 7, 9}), QStringLiteral(" IN (5,7,9)"));
  EXPECT_EQ(MarkedKeysCondition({}), QString());
}

TEST(GridHelpers, SumDigitRunsAddsEveryNumberInTheText) {
  struct TRow {
    const char* Text;
    const char* Sum;
  };
  // A comma inside a run is the decimal sign, while a dot ends the run: "17.12.2024" is 17 + 12 +
  // 2024 = 2053. A run with two commas, as in "1,2,3 и 4", counts for nothing and leaves 4. A
  // comma at either edge is accepted: ",5 и 5," is 0.5 + 5.
  const TRow rows[] = {{"12,5 руб.", "12.5"},       {"3 шт. по 2,25", "5.25"}, {"без цифр", "0"},
                       {"1,2,3 и 4", "4"},          {",5 и 5,", "5.5"},       {"17.12.2024", "2053"},
                       {"", "0"}};
  for (const TRow& r : rows)
    EXPECT_EQ(SumDigitRuns(QString::fromUtf8(r.Text)), Currency::Parse(QString::fromLatin1(r.Sum))) << r.Text;
}

// ---- rights, menus and the bottom panel ----

TEST(GridTools, RightsHideButtonsAndMenuItemsAndComeBack) {
  TOptionsGuard options;
  GlbGridRestrictCopy = true;
  TMemList w;
  // Only viewing is granted. Record, print and export commands must go, and the menus left without
  // usable items go with them.
  w.SetRights(MakeActionSet({actView}));
  for (QAction* c : {w.BtnAdd, w.BtnCopy, w.BtnChange, w.BtnDelete, w.nPrintQuery, w.nPrintSel, w.nCopyToClip,
                     w.nImpExcel, w.nSaveAsTxt, w.nSave, w.NCellCopy})
    EXPECT_FALSE(Shown(c)) << c->objectName().toStdString();
  EXPECT_FALSE(Shown(w.nPrints));
  EXPECT_FALSE(Shown(w.nFile));
  for (QAction* c : {w.BtnView, w.BtnFilter, w.BtnRefresh, w.BtnSort, w.BtnSelect, w.BtnExit})
    EXPECT_TRUE(Shown(c)) << c->objectName().toStdString();
  // The same window gets wider rights, which proves hiding is reversible. BtnDelete stays hidden
  // because actDelete is not in the new set.
  w.SetRights(MakeActionSet({actView, actPrint, actExport, actAdd}));
  for (QAction* c : {w.BtnAdd, w.nPrintQuery, w.nPrintSel, w.nCopyToClip, w.nSave, w.NCellCopy})
    EXPECT_TRUE(Shown(c)) << c->objectName().toStdString();
  EXPECT_TRUE(Shown(w.nFile));
  EXPECT_FALSE(Shown(w.BtnDelete));
}

TEST(GridTools, WithoutPrintingEveryPrintItemIsHiddenWhateverTheRights) {
  TOptionsGuard options;
  GlbGridCanPrint = false;
  GlbGridSaveReport = false;
  TMemList w;
  // The switches take precedence over the rights: even the full record action set brings no print
  // or save item back, while copying to the clipboard remains.
  w.SetRights(RecordActionSet());
  EXPECT_FALSE(Shown(w.nPrints));
  EXPECT_FALSE(Shown(w.nPrintQuery));
  EXPECT_FALSE(Shown(w.nPrintSel));
  EXPECT_FALSE(Shown(w.nSave));
  EXPECT_FALSE(Shown(w.nSaveAsTxt));
  EXPECT_TRUE(Shown(w.nCopyToClip));
}

TEST(GridTools, MenuCodesJoinTheActionsWhateverTheirVisibility) {
  TOptionsGuard options;
  GlbGridCanPrint = false;
  TMemList w;
  // Actions tells what the window supports, not what is shown, so the print code is present
  // although printing is switched off.
  EXPECT_TRUE(InActionSet(actPrint, w.Actions));
  EXPECT_TRUE(InActionSet(actExport, w.Actions));
}

TEST(GridTools, ToolbarWithEveryButtonHiddenDisappearsAndThePanelTakesSelectAndClose) {
  TOptionsGuard options;
  GlbGridButtonPanel = true;
  TMemList w;
  ShowWindow(&w);
  // With no rights the record buttons are all hidden, and the offered set has no filter, sort or
  // refresh to keep the toolbar alive. Select needs no right, so it moves to the panel, and both
  // lookups must then return the panel's button.
  w.SetRights(TActionSet());
  w.SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actSelect}));
  EXPECT_TRUE(w.ButtonBar->isHidden());
  EXPECT_FALSE(w.PanelBtn->isHidden());
  EXPECT_FALSE(w.BtnSelectPan->isHidden());
  EXPECT_EQ(w.GetSelectButton(), w.BtnSelectPan);
  EXPECT_EQ(w.FindActionControl(actSelect), w.BtnSelectPan);
  // With one button left the toolbar stays.
  w.SetRights(MakeActionSet({actAdd}));
  w.SetActions(MakeActionSet({actAdd, actSelect}));
  EXPECT_FALSE(w.ButtonBar->isHidden());
  // Select on the panel selects.
  w.BtnSelectPan->click();
  EXPECT_EQ(w.ModalResult(), mrOk);
}

TEST(GridTools, EmbeddedWindowNeverShowsTheBottomPanel) {
  TOptionsGuard options;
  GlbGridButtonPanel = true;
  QWidget host;
  TMemList w;
  // The panel option is on, so embedding alone is what keeps the panel hidden.
  w.Embed(&host);
  EXPECT_TRUE(w.PanelBtn->isHidden());
}

// A list window opens wide enough for its visible columns, but never wider than its screen.
TEST(GridTools, ListOpensAsWideAsItsColumnsWithinTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The first width normally fits the screen and the second cannot, so both sides of the check
  // below are exercised.
  for (const int nameWidth : {420, area.width() + 200}) {
    SCOPED_TRACE(nameWidth);
    TMemList w;
    w.resize(300, 360);
    // Columns count from 0, so 2 is Name.
    w.Grid->AmbDBGridInterface()->SetColumnWidth(2, nameWidth);
    w.ShowPlain();
    QCoreApplication::processEvents();
    const int columns = w.Grid->horizontalHeader()->length();
    EXPECT_TRUE(area.contains(w.frameGeometry()));
    // The branch follows the real column total, as a small screen may not hold even the first
    // width. The 40 pixels leave room for what surrounds the columns. When they do not fit, the
    // window must come within 8 pixels of the screen's width.
    if (columns + 40 < area.width())
      EXPECT_GE(w.Grid->viewport()->width(), columns);
    else
      EXPECT_GE(w.frameGeometry().width(), area.width() - 8);
  }
}

// A chooser opened narrower than its toolbar widens until its last buttons, "Выбрать" and
// "Закрыть", stand on the toolbar rather than behind its extension.
TEST(GridTools, ChooserOpensWideEnoughForSelectAndClose) {
  TOptionsGuard options;
  TMemList w;
  w.SetActions(MakeActionSet({actAdd, actChange, actView, actSelect}));
  // Four columns of 40 need only 160 pixels, less than the 300 the window starts with, so any
  // widening must come from the toolbar.
  for (int i = 0; i < w.Grid->horizontalHeader()->count(); ++i) w.Grid->AmbDBGridInterface()->SetColumnWidth(i, 40);
  w.resize(300, 360);
  w.ShowPlain();
  QCoreApplication::processEvents();
  for (QAction* button : {w.BtnSelect, w.BtnExit}) {
    // A button that does not fit still has a widget, so finding one proves little. It must also be
    // visible and lie inside the toolbar's rectangle.
    QWidget* shown = w.ButtonBar->widgetForAction(button);
    ASSERT_NE(shown, nullptr) << button->text().toStdString();
    EXPECT_TRUE(shown->isVisible()) << button->text().toStdString();
    EXPECT_TRUE(w.ButtonBar->rect().contains(shown->geometry())) << button->text().toStdString();
  }
  EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(w.frameGeometry()));
  amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/chooser_toolbar.png"));
}

// Inside a main window's area a list opens as wide as its columns, within the area.
TEST(GridTools, ListInAnAreaOpensAsWideAsItsColumnsWithinIt) {
  QMainWindow frame;
  auto* area = new QMdiArea(&frame);
  frame.setCentralWidget(area);
  frame.resize(700, 500);
  frame.show();
  // The area is about 700 wide: the first width fits with the other columns at ordinary sizes, the
  // second never does and must fill the area exactly.
  for (const int nameWidth : {300, 1200}) {
    SCOPED_TRACE(nameWidth);
    TMemList w;
    w.resize(250, 300);
    w.Grid->AmbDBGridInterface()->SetColumnWidth(2, nameWidth);
    QMdiSubWindow* sub = w.ShowMdiChild(area);
    QCoreApplication::processEvents();
    const QRect room = area->viewport()->rect();
    EXPECT_TRUE(room.contains(sub->geometry())) << sub->geometry().width();
    if (w.Grid->horizontalHeader()->length() + 60 < room.width())
      EXPECT_GE(w.Grid->viewport()->width(), w.Grid->horizontalHeader()->length());
    else
      EXPECT_EQ(sub->width(), room.width());
  }
}

// A list opened small grows tall enough for a screenful of its rows, on the screen and inside a
// main window's area alike, and within them.
TEST(GridTools, ListOpensTallEnoughForItsRows) {
  // Counts the row slots that fit, not the rows present, rounded down. qMax guards against
  // dividing by a zero row height.
  const auto rowsShown = [](TMemList& W) { return W.Grid->viewport()->height() / qMax(W.Grid->verticalHeader()->defaultSectionSize(), 1); };
  {
    TMemList w(40);
    w.resize(500, 270);
    w.ShowPlain();
    QCoreApplication::processEvents();
    EXPECT_GE(rowsShown(w), 12) << w.height();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(w.frameGeometry()));
  }
  QMainWindow frame;
  auto* area = new QMdiArea(&frame);
  frame.setCentralWidget(area);
  frame.resize(1100, 700);
  frame.show();
  // Three rows must give as tall a window as forty: the 12 slots are a minimum, not a fit to the
  // data.
  for (const int rows : {3, 40}) {
    SCOPED_TRACE(rows);
    TMemList w(rows);
    w.resize(500, 270);
    QMdiSubWindow* sub = w.ShowMdiChild(area);
    QCoreApplication::processEvents();
    EXPECT_GE(rowsShown(w), 12) << sub->height();
    EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry()));
  }
}

// ---- keys and double clicks ----

TEST(GridTools, KeysBecomeActions) {
  TOptionsGuard options;
  struct TRow {
    const char* Name;
    int Key;
    Qt::KeyboardModifiers Mods;
    std::vector<int> Actions;  // the window offers these
    bool Refresh;
    // 0 means the key leads to no action.
    int Expected;
  };
  const std::vector<int> all = {1, 2, 3, 4, 5, 8, 9, 10, 13};
  const TRow rows[] = {
      {"Enter on a selector selects", Qt::Key_Return, Qt::NoModifier, all, false, actSelect},
      {"Enter on a list changes", Qt::Key_Return, Qt::NoModifier, {1, 2, 3, 4, 8, 9, 10}, false, actChange},
      {"Ctrl+Enter changes", Qt::Key_Return, Qt::ControlModifier, all, false, actChange},
      {"Ins adds", Qt::Key_Insert, Qt::NoModifier, all, false, actAdd},
      {"Ctrl+Ins copies", Qt::Key_Insert, Qt::ControlModifier, all, false, actCopy},
      {"Del deletes", Qt::Key_Delete, Qt::NoModifier, all, false, actDelete},
      {"F2 filters", Qt::Key_F2, Qt::NoModifier, all, false, actFilter},
      {"F2 sorts without a filter", Qt::Key_F2, Qt::NoModifier, {1, 2, 10}, false, actSort},
      {"Ctrl+F2 sorts", Qt::Key_F2, Qt::ControlModifier, all, false, actSort},
      {"Ctrl+F2 filters without sorting", Qt::Key_F2, Qt::ControlModifier, {1, 9}, false, actFilter},
      {"Ctrl+F3 views", Qt::Key_F3, Qt::ControlModifier, all, false, actView},
      {"F5 does nothing by default", Qt::Key_F5, Qt::NoModifier, all, false, 0},
      {"F5 refreshes with the option", Qt::Key_F5, Qt::NoModifier, all, true, actRefresh},
      {"Alt+Ins is nothing", Qt::Key_Insert, Qt::AltModifier, all, false, 0},
  };
  // Every row gets a fresh window, made after the switch is set, so no case inherits state from
  // the one before. F2 and Ctrl+F2 stand in for each other: each falls back to the other's action
  // when its own is not offered.
  for (const TRow& r : rows) {
    GlbGridRefreshOnF5 = r.Refresh;
    TMemList w;
    TActionSet offered;
    for (int a : r.Actions) offered.set(size_t(a));
    w.SetActions(offered);
    w.RefreshActionControls();
    EXPECT_EQ(w.KeyToAction(r.Key, r.Mods), r.Expected) << r.Name;
  }
}

TEST(GridTools, GridKeysAndDoubleClicksRunTheActions) {
  TOptionsGuard options;
  TMemList w;
  ShowWindow(&w);
  // Select is not among these actions, so Enter changes the record instead of choosing it.
  w.SetActions(MakeActionSet({1, 2, 3, 4, 8}));
  SendKey(w.Grid, Qt::Key_Insert);
  SendKey(w.Grid, Qt::Key_Delete);
  SendKey(w.Grid, Qt::Key_Return);
  EXPECT_EQ(w.Performed, (QList<int>{actAdd, actDelete, actChange}));
  // A change the user may not make is offered as a view.
  w.SetRights(MakeActionSet({actView}));
  w.Performed.clear();
  SendKey(w.Grid, Qt::Key_Return);
  EXPECT_EQ(w.Performed, QList<int>{actView});

  TMemList empty(0);
  ShowWindow(&empty);
  // With no rows there is no record to open, so a double click in the empty area adds one.
  QTest::mouseDClick(empty.Grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
  EXPECT_EQ(empty.Performed, QList<int>{actAdd});
}

TEST(GridTools, FixedSeparatorsFollowTheSelectedField) {
  TOptionsGuard options;
  TMemList w;
  w.Table.CreateField(QStringLiteral("Day"), ftDate);
  // Selects the field first, because the replacement depends on the grid's selected field and not
  // only on the typed character.
  const auto typed = [&](const char* field, const char* ch) {
    w.Grid->SetSelectedField(w.Table.FieldByName(QLatin1String(field)));
    return w.FixedSeparator(QLatin1String(ch));
  };
  EXPECT_EQ(typed("Sum", "."), QStringLiteral("."));  // off by default
  w.FixSeparators = true;
  // In a numeric column a typed dot becomes the comma used as decimal sign; a text column keeps
  // what was typed.
  EXPECT_EQ(typed("Sum", "."), QStringLiteral(","));
  EXPECT_EQ(typed("Sum", ","), QStringLiteral(","));
  EXPECT_EQ(typed("Name", "."), QStringLiteral("."));
  EXPECT_EQ(typed("Name", ","), QStringLiteral(","));
}

TEST(GridTools, SortKeyOnAWindowWithoutSortOrderItemsDoesNothing) {
  TOptionsGuard options;
  TMemList w;
  ShowWindow(&w);
  // False reports that nothing was done. No handler for a modal window is set here, so an opened
  // dialog would leave the test waiting.
  EXPECT_FALSE(w.ExecuteAction(actSort));
  // The filter page of a filter without fields answers at once.
  EXPECT_TRUE(w.ShowSettings(3));
}

// ---- menus ----

TEST(GridTools, CommandsFollowTheListAndTheGrid) {
  TOptionsGuard options;
  GlbGridMultiSelect = true;
  TMemList w;
  ShowWindow(&w);
  w.UpdateCommands();
  EXPECT_TRUE(w.nDelCol->isEnabled());
  EXPECT_FALSE(w.nImpExcel->isEnabled());  // no spreadsheet program here
  // Emitting the signal by hand runs the menu's refresh without opening it. It is emitted again
  // after the row is marked, since nPrintSel is brought up to date at that moment.
  emit w.nPrints->aboutToShow();
  EXPECT_FALSE(w.nPrintSel->isEnabled());
  w.Grid->SelectedRows().SetCurrentRowSelected(true);
  emit w.nPrints->aboutToShow();
  EXPECT_TRUE(w.nPrintSel->isEnabled());
  // The row cursor and a single visible column both disable "Убрать столбец".
  w.nWideCursor->trigger();
  EXPECT_TRUE(w.GetRowSelect());
  EXPECT_FALSE(w.nDelCol->isEnabled());
  w.nWideCursor->trigger();
  w.UpdateCommands();
  EXPECT_TRUE(w.nDelCol->isEnabled());
  // Starts at 1, so column 0 stays as the single visible one.
  for (int i = 1; i < w.Grid->Columns().Count(); ++i) w.Grid->Columns()[i]->SetVisible(false);
  w.UpdateCommands();
  EXPECT_FALSE(w.nDelCol->isEnabled());
  // Group 2 on an empty list.
  w.Table.DeleteAllRecords();
  w.UpdateCommands();
  EXPECT_FALSE(w.nSum->isEnabled());
}

TEST(GridTools, ActionsMenuShowsTheToolbarsOwnCommandsEvenWhenTheToolbarIsHidden) {
  TOptionsGuard options;
  GlbGridActionsMenu = true;
  TMemList w;
  ShowWindow(&w);
  EXPECT_TRUE(Shown(w.nActions));
  // The menu is empty until it is about to open. It then borrows the toolbar's own QAction objects
  // instead of copies, so their state is the same in both places.
  EXPECT_TRUE(w.nActions->actions().isEmpty());
  emit w.nActions->aboutToShow();
  EXPECT_TRUE(w.nActions->actions().contains(w.BtnAdd));
  EXPECT_EQ(w.BtnAdd->shortcut(), QKeySequence(Qt::Key_Insert));
  EXPECT_EQ(w.BtnSort->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_F2));
  // The shortcuts last only while the menu is open. Left in place, they would compete with the
  // grid, which handles these keys itself.
  emit w.nActions->aboutToHide();
  EXPECT_TRUE(w.BtnAdd->shortcut().isEmpty());
  // A hidden toolbar lends its items to the popup menu; the Actions menu finds them there.
  w.ToolbarStyle->SetVisible(false);
  w.ApplyToolBarStyle();
  EXPECT_TRUE(w.ButtonBar->actions().isEmpty());
  EXPECT_TRUE(w.PopupMenu->actions().contains(w.BtnAdd));
  EXPECT_EQ(w.GetActionControlCount(), 10);
  emit w.nActions->aboutToShow();
  EXPECT_TRUE(w.nActions->actions().contains(w.BtnDelete));
  // Leaving the grid empties the menu.
  w.GridExit();
  EXPECT_TRUE(w.nActions->actions().isEmpty());
  w.ToolbarStyle->SetVisible(true);
  w.ApplyToolBarStyle();
  // The round trip must bring all ten items back and leave neither a button nor a group marker
  // behind in the popup menu.
  EXPECT_EQ(w.ButtonBar->actions().size(), 10);
  EXPECT_FALSE(w.PopupMenu->actions().contains(w.BtnAdd));
  for (QAction* a : w.PopupMenu->actions()) EXPECT_NE(a->objectName(), QLatin1String(ToolbarGroupMarkerName));
}

// ---- quick search ----

TEST(GridTools, QuickSearchExistsOnlyWithItsOption) {
  TOptionsGuard options;
  {
    // The inner block destroys the first window before the option is turned on. The search by
    // object name also shows that no unassigned box was created.
    TMemList w;
    ShowWindow(&w);
    EXPECT_EQ(w.EFind, nullptr);
    EXPECT_EQ(w.FilterByCellItem, nullptr);
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("EFind")), nullptr);
  }
  GlbGridQuickSearch = true;
  TMemList w;
  ShowWindow(&w);
  ASSERT_NE(w.EFind, nullptr);
  ASSERT_NE(w.FilterByCellItem, nullptr);
  const QList<QAction*> popup = w.PopupMenu->actions();
  // The filter item must stand directly before the cell copy item.
  EXPECT_EQ(popup.indexOf(w.FilterByCellItem) + 1, popup.indexOf(w.NCellCopy));
  EXPECT_TRUE(w.BtnEFindOn->isHidden());
}

TEST(GridTools, QuickSearchSwitchedOnAfterTheWindowWasMadeShowsAtItsShow) {
  TOptionsGuard options;
  TMemList w;
  // The window was built with the option off, so the box can only come from the show that follows.
  EXPECT_EQ(w.EFind, nullptr);
  GlbGridQuickSearch = true;
  ShowWindow(&w);
  ASSERT_NE(w.EFind, nullptr);
  EXPECT_TRUE(w.EFind->isVisible());
  EXPECT_TRUE(w.BtnEFindOff->isVisible());
  EXPECT_TRUE(w.BtnEFindOn->isHidden());
  EXPECT_EQ(w.MenuBar->cornerWidget(Qt::TopRightCorner), w.PFindItem);
  ASSERT_NE(w.FilterByCellItem, nullptr);
}

TEST(GridTools, QuickSearchWrapsRoundTheList) {
  TOptionsGuard options;
  GlbGridQuickSearch = true;
  TMemList w(6);
  ShowWindow(&w);
  TDataSet* ds = w.GetDataSet();
  w.Table.Last();
  // Forward from the last row that matches "строка" wraps to the first row.
  w.EFind->setText(QStringLiteral("строка"));
  w.FindText(false);
  EXPECT_EQ(CurrentId(ds), 1);
  w.FindText(false);
  EXPECT_EQ(CurrentId(ds), 2);
  // Backward from the first row wraps to the last.
  w.Table.First();
  w.FindText(true);
  EXPECT_EQ(CurrentId(ds), 6);
  // A text in one row only: found from anywhere, and its column becomes the grid's.
  w.Table.Last();
  // No FindText call is needed: the change of text alone moves the cursor.
  w.EFind->setText(QStringLiteral("k03"));
  EXPECT_EQ(CurrentId(ds), 3);
  EXPECT_EQ(w.Grid->SelectedField()->FieldName(), QStringLiteral("Code"));
  EXPECT_EQ(w.Grid->HighlightText(), QStringLiteral("k03"));
  // No match at all: forward ends on the first row, backward on the last.
  w.Table.SetRecNo(4);
  w.EFind->setText(QStringLiteral("нет такого"));
  w.FindText(false);
  EXPECT_EQ(CurrentId(ds), 1);
  w.FindText(true);
  EXPECT_EQ(CurrentId(ds), 6);
  // Enter in the box repeats the last direction.
  w.EFind->setText(QStringLiteral("строка 2"));
  w.FindText(false);
  SendKey(w.EFind, Qt::Key_Return);
  EXPECT_EQ(CurrentId(ds), 2);
  // Without a visible column nothing happens.
  for (int i = 0; i < w.Grid->Columns().Count(); ++i) w.Grid->Columns()[i]->SetVisible(false);
  w.Table.SetRecNo(3);
  w.FindText(false);
  EXPECT_EQ(CurrentId(ds), 3);
}

TEST(GridTools, FilterByCellThenTypingFiltersByTheTypedText) {
  TOptionsGuard options;
  GlbGridQuickSearch = true;
  // Set before the window is made; the record count button checked below is expected in this mode.
  TabMode = true;
  TMemList w(5);
  ShowWindow(&w);
  TDataSet* ds = w.GetDataSet();
  ASSERT_NE(w.RecordCountButton, nullptr);
  // An empty cell filters nothing.
  w.Table.Edit();
  w.Table.FieldByName(QStringLiteral("Name"))->Clear();
  w.Table.Post();
  w.Grid->SetSelectedField(w.Table.FieldByName(QStringLiteral("Name")));
  w.FilterByCellText();
  EXPECT_FALSE(w.SearchFilterOn);
  EXPECT_FALSE(ds->Filtered());
  // A cell of column Code: only its row stays.
  w.Table.SetRecNo(2);
  w.Grid->SetSelectedField(w.Table.FieldByName(QStringLiteral("Code")));
  // The item's caption is rewritten as the menu opens, using the display label of the selected
  // column.
  emit w.PopupMenu->aboutToShow();
  EXPECT_EQ(w.FilterByCellItem->text(), QStringLiteral("Отфильтровать по \"Код\""));
  w.FilterByCellItem->trigger();
  EXPECT_TRUE(w.SearchFilterOn);
  EXPECT_EQ(ds->RowCount(), 1);
  EXPECT_TRUE(w.BtnEFindOff->isHidden());
  EXPECT_FALSE(w.BtnEFindOn->isHidden());
  EXPECT_EQ(w.RecordCountButton->text(), QStringLiteral("1"));
  // Typing: the filter follows the text over every visible column.
  w.EFind->setText(QStringLiteral("строка"));
  EXPECT_EQ(ds->RowCount(), 4);
  EXPECT_EQ(w.RecordCountButton->text(), QStringLiteral("4"));
  // BtnEFindOn is the button seen while the filter is on, and clicking it turns the filter off;
  // BtnEFindOff does the reverse, using the text still in the box. Hence 5 rows, then 4 again.
  w.BtnEFindOn->click();
  EXPECT_FALSE(w.SearchFilterOn);
  EXPECT_EQ(ds->RowCount(), 5);
  w.BtnEFindOff->click();
  EXPECT_EQ(ds->RowCount(), 4);
  w.BtnEFindOn->click();
  // An empty list shows no number at all, not "0".
  w.Table.DeleteAllRecords();
  w.UpdateRecordCount();
  EXPECT_EQ(w.RecordCountButton->text(), QString());
}

// ---- sums and deletes without a database ----

TEST(GridTools, ColumnSumOverMarksOrAllRows) {
  TOptionsGuard options;
  GlbGridMultiSelect = true;
  TMemList w(4);  // sums 1,5 2,5 3,5 4,5
  ShowWindow(&w);
  QString shown;
  // Both hooks capture local variables by reference, so they are cleared at the end of the test,
  // before those variables go out of scope.
  GridWindowHooks::ShowValue = [&](const QString& Text) { shown = Text; };
  QString clip;
  ClipboardHooks().SetText = [&](const QString& Text) { clip = Text; };
  w.Grid->SetSelectedField(w.Table.FieldByName(QStringLiteral("Sum")));
  // Nothing is marked, so all rows count: 1.5 + 2.5 + 3.5 + 4.5 = 12.
  w.NSumColSelected->trigger();
  EXPECT_EQ(clip, QStringLiteral("12"));
  w.Table.SetRecNo(2);
  w.Grid->SelectedRows().SetCurrentRowSelected(true);
  w.Table.SetRecNo(4);
  w.Grid->SelectedRows().SetCurrentRowSelected(true);
  // With rows 2 and 4 marked only those count: 2.5 + 4.5 = 7. The same text goes to the clipboard
  // and to the display.
  w.NSumColSelected->trigger();
  EXPECT_EQ(clip, QStringLiteral("7"));
  EXPECT_EQ(shown, QStringLiteral("7"));
  EXPECT_EQ(CurrentId(w.GetDataSet()), 4);  // the position is kept
  // A text column: the numbers in its texts.
  w.Table.Edit();
  w.Table.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("12,5 руб."));
  w.Table.Post();
  w.Grid->SetSelectedField(w.Table.FieldByName(QStringLiteral("Name")));
  w.NSumColSelected->trigger();
  EXPECT_EQ(clip, QStringLiteral("14,5"));  // "Строка 2" and "12,5 руб."
  GridWindowHooks::ShowValue = nullptr;
  ClipboardHooks().SetText = nullptr;
}

TEST(GridTools, DeleteWithoutAnEditWindowRemovesTheMarkedRowsOrTheCurrentOne) {
  TOptionsGuard options;
  GlbGridMultiSelect = true;
  struct TDeleting : TMemList {
    // Undoes the recording override of TMemList, so the delete really reaches the table.
    bool ExecuteRecordAction(int Action) override { return TGridTools::ExecuteRecordAction(Action); }
  } w;
  ShowWindow(&w);
  amb::test::ScriptedPrompter prompter;
  w.Table.SetRecNo(2);
  w.PerformAction(actDelete, false);
  EXPECT_EQ(w.Table.RecordCount(), 4);
  // Record numbers are positions, not Ids. After Id 2 is gone the rows are 1, 3, 4, 5, so
  // positions 1 and 3 mark Ids 1 and 4. The marked rows are deleted in place of the current one,
  // leaving two.
  for (int rec : {1, 3}) {
    w.Table.SetRecNo(rec);
    w.Grid->SelectedRows().SetCurrentRowSelected(true);
  }
  w.PerformAction(actDelete, false);
  EXPECT_EQ(w.Table.RecordCount(), 2);
}

TEST(GridTools, FindKeysOfTheGridOpenTheDialogAndRepeat) {
  TOptionsGuard options;
  TMemList w(6);
  ShowWindow(&w);
  w.Grid->SetSelectedField(w.Table.FieldByName(QStringLiteral("Name")));
  FindTypeDir = 0;
  FindTypeComp = 1;  // any part
  FindAuto = false;
  // Must be set before the key is sent: the dialog is modal, so SendKey does not return until the
  // handler has closed it.
  amb::test::onModal([](QWidget* window) {
    auto* find = qobject_cast<TFormFind*>(window);
    ASSERT_TRUE(find);
    EXPECT_TRUE(find->BtnAll->isVisible());  // the window offers select
    find->EText->setEditText(QStringLiteral("ка"));
    find->BtnOk->trigger();
    find->BtnCancel->trigger();
  });
  SendKey(w.Grid, Qt::Key_F3, Qt::AltModifier);
  // "ка" occurs in every name, yet the cursor moves from row 1 to row 2, because the search starts
  // after the current row. F3 then repeats it without a dialog.
  EXPECT_EQ(CurrentId(w.GetDataSet()), 2);
  SendKey(w.Grid, Qt::Key_F3);
  EXPECT_EQ(CurrentId(w.GetDataSet()), 3);
  EXPECT_TRUE(w.nFindFirst->shortcut().isEmpty());  // the grid keeps its keys
  // TOptionsGuard does not cover these find settings, so they are set by hand for the tests that
  // follow.
  FindTypeDir = 1;
  FindTypeComp = 0;
  FindAuto = true;
}

TEST(GridTools, RowCursorMainDateSwitchesAndPrintSectionHaveTheirKeys) {
  TOptionsGuard options;
  TSettingsFiles settings;
  // Switch 0 is Min and any other index is Max. The object is declared outside the windows'
  // scopes, so it outlives each window that points to it.
  struct TSwitches : QObject, IMainDateSwitches {
    bool Min = false, Max = true;
    bool IsUserEditable() const override { return true; }
    bool GetSwitch(int i) const override { return i == 0 ? Min : Max; }
    void SetSwitch(int i, bool v) override { (i == 0 ? Min : Max) = v; }
  } field;
  {
    TMemList w;
    ShowWindow(&w);
    // The choice is written to the store at once. The key is the class name without its leading T,
    // followed by the grid's name, while the date switches below keep the full class name.
    w.SetRowSelect(true);
    EXPECT_TRUE(settings.Store->ReadBool(QStringLiteral("Cursors"), QStringLiteral("MemList_Grid"), false));
    w.MainDateFilter = &field;
    field.Min = true;
    w.SaveMainDateFilter();
    EXPECT_TRUE(settings.Store->ReadBool(QStringLiteral("FltMainDate"), QStringLiteral("TMemListMin"), false));
    QString section;
    w.GetPrintSection(section);
    EXPECT_EQ(section, QStringLiteral("PP_MemList"));
    // The subtype is appended to both the print section and the cursor key, so variants of one
    // window class keep separate settings.
    w.SetSubType(QStringLiteral("Банк"));
    w.GetPrintSection(section);
    EXPECT_EQ(section, QStringLiteral("PP_MemList_Банк"));
    EXPECT_EQ(w.RowSelectKey(), QStringLiteral("MemList_Grid_Банк"));
  }
  // A second window of the same class, without a subtype, must find what the first one stored
  // under the plain key.
  TMemList again;
  ShowWindow(&again);
  EXPECT_TRUE(again.GetRowSelect());
  EXPECT_TRUE(again.nWideCursor->isChecked() || again.GetRowSelect());
  // Resets the switch so that only the stored value, read by SetMainDateFilter, can make it true
  // again.
  field.Min = false;
  again.SetMainDateFilter(&field);
  EXPECT_TRUE(field.Min);
}

TEST(GridToolBar, PlainMenuFollowsTheListToo) {
  TOptionsGuard options;
  // Built directly on the base toolbar window, to show which behavior does not depend on
  // TGridTools: there is no Actions menu here, and F3 stays a shortcut of the menu item.
  struct TPlain : TGridToolBar {
    TPlain() {
      Table.CreateField(QStringLiteral("Id"), ftInteger);
      Table.CreateField(QStringLiteral("Name"), ftString, 20);
      Table.Open();
      Table.AppendRecord({Variant(1), Variant(QStringLiteral("Один"))});
      SetDataSet(&Table);
    }
    // Same order as in TMemList: the table member dies before the base class, so it is detached
    // first.
    ~TPlain() override {
      Grid->SetDataSource(nullptr);
      SetDataSet(nullptr);
    }
    TMTable Table;
  } w;
  ShowWindow(&w);
  EXPECT_EQ(w.findChild<QMenu*>(QStringLiteral("nActions")), nullptr);
  EXPECT_EQ(w.nFindNext->shortcut(), QKeySequence(Qt::Key_F3));
  w.UpdateCommands();
  EXPECT_TRUE(w.nSum->isEnabled());
  EXPECT_FALSE(w.nImpExcel->isEnabled());
  w.nWideCursor->trigger();
  EXPECT_TRUE(w.GetRowSelect());
  EXPECT_FALSE(w.nDelCol->isEnabled());
  w.Table.DeleteAllRecords();
  w.UpdateCommands();
  EXPECT_FALSE(w.nSum->isEnabled());
}

TEST(GridTools, SelectionIsHandedToTheLinkedSet) {
  TOptionsGuard options;
  GlbGridMultiSelect = true;
  // Declared before the window, so it is still alive while the window holds a pointer to it.
  TMTable linked;
  linked.CreateField(QStringLiteral("Id"), ftInteger);
  linked.CreateField(QStringLiteral("Name"), ftString, 60);
  linked.Open();
  linked.AppendRecord({Variant(2), Variant(QStringLiteral("Строка 2"))});
  linked.AppendRecord({Variant(4), Variant(QStringLiteral("Строка 4"))});
  TMemList w(5);
  ShowWindow(&w);
  w.SetLinkedDataSet(&linked);  // the rows already chosen come marked
  EXPECT_EQ(w.MarkedCount(), 2);
  // Rows count from 0 here, whereas SetRecNo counts from 1: rows 1 and 3 hold Ids 2 and 4.
  EXPECT_TRUE(w.Grid->SelectedRows().RowSelected(1));
  EXPECT_TRUE(w.Grid->SelectedRows().RowSelected(3));
  w.Grid->SelectedRows().Clear();
  for (int rec : {1, 3}) {
    w.Table.SetRecNo(rec);
    w.Grid->SelectedRows().SetCurrentRowSelected(true);
  }
  w.PerformAction(actSelect, false);
  EXPECT_EQ(w.ModalResult(), mrOk);
  QList<int> ids;
  for (int row = 0; row < linked.RowCount(); ++row) {
    // Makes the given row the one fields read from, for the length of one pass.
    TActiveRowScope scope(linked, row);
    ids << linked.FieldByName(QStringLiteral("Id"))->AsInteger();
  }
  EXPECT_EQ(ids, (QList<int>{1, 3}));  // an in-memory set is emptied first
  // Appending skips the rows it has.
  w.LinkedAppend = true;
  w.Grid->SelectedRows().Clear();
  for (int rec : {3, 5}) {
    w.Table.SetRecNo(rec);
    w.Grid->SelectedRows().SetCurrentRowSelected(true);
  }
  w.CopySelectionToLinked();
  // The set holds 1 and 3 and the marks are 3 and 5. Id 3 is skipped as already present, so the
  // result is three rows, not four.
  EXPECT_EQ(linked.RecordCount(), 3);
}

// ---- the picture ----

TEST(GridTools, Screenshot) {
  TOptionsGuard options;
  TSettingsFiles settings;
  GlbGridQuickSearch = true;
  GlbGridActionsMenu = true;
  GlbGridMultiSelect = true;
  GlbGridNumerated = true;
  TMemList w(8);
  w.resize(1000, 380);
  ShowWindow(&w);
  w.Grid->SetSelectedField(w.Table.FieldByName(QStringLiteral("Name")));
  // Row 3 is marked and row 5 is then made current, so the picture shows a mark and the cursor on
  // different rows.
  w.Table.SetRecNo(3);
  w.Grid->SelectedRows().SetCurrentRowSelected(true);
  w.Table.SetRecNo(5);
  w.EFind->setText(QStringLiteral("строка 5"));
  QApplication::processEvents();
  // A popup menu is a window of its own and is not part of this grab. It is grabbed separately and
  // painted in at the place where it would open.
  QImage image = w.grab().toImage();
  // The open "Действия" menu lies over the window, under its title on the menu bar.
  const QRect title = w.MenuBar->actionGeometry(w.nActions->menuAction());
  const QPoint at = w.MenuBar->mapTo(&w, title.bottomLeft());
  w.nActions->popup(w.mapToGlobal(at));
  QApplication::processEvents();
  ASSERT_TRUE(w.nActions->isVisible());
  const QImage menu = w.nActions->grab().toImage();
  {
    // The inner block ends the painter before the image is saved.
    QPainter p(&image);
    p.drawImage(at, menu);
  }
  w.nActions->hide();
  const QString path = amb::test::screensFolder() + QStringLiteral("/grid-tools.png");
  ASSERT_TRUE(image.save(path, "PNG"));
  // Hiding the menu does not empty it, so its items can still be counted here.
  EXPECT_GT(w.nActions->actions().size(), 5);
}

}  // namespace
