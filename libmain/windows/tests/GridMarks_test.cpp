/*
 * Tests windows built over in-memory tables: marks with movable rows, a sorted list, a multiple
 * selection, the list of open windows and a choice among lines. They are driven by actions, keys
 * and mouse events, and the outcome is read from their tables, often row by row under a
 * TActiveRowScope, so that the cursor can be checked afterwards. For a modal window the answer is
 * queued with onModal before the call that opens it. Some tests also use program-wide state,
 * namely the multi-select option, the form list and the window list hook.
 */
#include "AmbMultiSelect.h"
#include "GridMTMark.h"
#include "GridMTable.h"
#include "GridMultiSelect.h"
#include "GridOrderBy.h"
#include "FormAmbStyle.h"
#include "GridToolsTestSupport.h"
#include "GridWindows.h"
#include "gridStrings.h"

#include <QtWidgets/QPushButton>

using gridtools::CurrentId;
using gridtools::SendKey;
using gridtools::TOptionsGuard;
using gridtools::TSettingsFiles;

namespace {

// Pending events are processed so that layout and activation are done before a test asks for cell
// positions or sends keys.
void ShowWindow(QWidget* w) {
  w->show();
  QApplication::setActiveWindow(w);
  QApplication::processEvents();
}

// A mark window over six named items; "Применить" keeps what the table held.
class TItems : public TGridMTMark {
public:
  // The mouse tests click at the centres of cells, so the rows they use have to be in view.
  explicit TItems(QWidget* Parent = nullptr) : TGridMTMark(Parent) { resize(480, 320); }
  void FillMarkTable() override {
    // The values are number, mark and caption. A row without a mark holds a space, not an empty
    // text, so tests trim the value before comparing it with nothing.
    for (int i = 1; i <= 6; ++i) MTable->AppendRecord({Variant(i), Variant(QStringLiteral(" ")), Variant(QStringLiteral("Пункт %1").arg(i))});
  }
  // Writes the order and the marks into one list: a marked row gives its number with a minus, so
  // marks on 2 and 4 yield 1, -2, 3, -4, 5, 6.
  void ApplyMarkTable() override {
    Applied.clear();
    for (int row = 0; row < MTable->RowCount(); ++row) {
      TActiveRowScope scope(*MTable, row);
      Applied << MTableSid->AsInteger() * (MTableMark->AsString() == QLatin1String("*") ? -1 : 1);
    }
  }
  // Gives the numbers in their present order. The scope leaves the current record alone, so RecNo
  // can still be checked after a call.
  QList<int> Order() {
    QList<int> sids;
    for (int row = 0; row < MTable->RowCount(); ++row) {
      TActiveRowScope scope(*MTable, row);
      sids << MTableSid->AsInteger();
    }
    return sids;
  }
  QList<int> Applied;
};

// In Qt the button of a move event is NoButton and the held ones are passed in buttons; a release
// names the left button but no longer counts it as held. sendEvent delivers at once, so the effect
// can be checked on the next line.
void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
  QMouseEvent e(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(GridMTMark, RowsMoveUpAndDownClampedAtTheEnds) {
  TOptionsGuard options;
  TItems w;
  ShowWindow(&w);
  ASSERT_EQ(w.Order(), (QList<int>{1, 2, 3, 4, 5, 6}));
  w.MTable->First();
  w.BtnUp->trigger();  // the first row stays first
  EXPECT_EQ(w.Order(), (QList<int>{1, 2, 3, 4, 5, 6}));
  w.BtnDown->trigger();
  EXPECT_EQ(w.Order(), (QList<int>{2, 1, 3, 4, 5, 6}));
  EXPECT_EQ(w.MTable->RecNo(), 2);  // the moved row stays current
  w.MTable->Last();
  w.BtnDown->trigger();  // the last row stays last
  EXPECT_EQ(w.Order(), (QList<int>{2, 1, 3, 4, 5, 6}));
  w.BtnUp->trigger();
  EXPECT_EQ(w.Order(), (QList<int>{2, 1, 3, 4, 6, 5}));
  // Item 6 stands at position 5 after BtnUp. Ten steps up would lead to -5, so it stops at the top
  // and the rows above it shift down by one.
  EXPECT_TRUE(w.MoveRow(-10, true));  // clamped to the top
  EXPECT_EQ(w.Order(), (QList<int>{6, 2, 1, 3, 4, 5}));
}

TEST(GridMTMark, DraggingRowTwoOntoRowFiveShiftsTheRowsBetween) {
  TOptionsGuard options;
  TItems w;
  ShowWindow(&w);
  QWidget* vp = w.Grid->viewport();
  w.Grid->SetSelectedField(w.MTableCaption);
  // Model rows count from 0 and RecNo from 1: cell(4) is the row with RecNo 5.
  const auto cell = [&](int row) { return w.Grid->visualRect(w.Grid->GridModel()->index(row, w.Grid->SelectedIndex())).center(); };
  // By the mouse: press on row 2, move past the drag distance, over row 5, drop there.
  QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, cell(1));
  // Qt's drag distance separates a click from a drag. Two pixels beyond it are enough to start
  // dragging.
  SendMouse(vp, QEvent::MouseMove, cell(1) + QPoint(0, QApplication::startDragDistance() + 2), Qt::LeftButton);
  EXPECT_TRUE(w.Dragging());
  SendMouse(vp, QEvent::MouseMove, cell(4), Qt::LeftButton);
  EXPECT_EQ(w.MTable->RecNo(), 5);  // the cursor follows the mouse
  SendMouse(vp, QEvent::MouseButtonRelease, cell(4), Qt::NoButton);
  EXPECT_FALSE(w.Dragging());
  // Item 2 takes the place of the row it was dropped on, and 3, 4 and 5 each move up by one.
  EXPECT_EQ(w.Order(), (QList<int>{1, 3, 4, 5, 2, 6}));
  EXPECT_EQ(w.MTable->RecNo(), 5);
  // Dropped outside the rows: nothing moves.
  w.MTable->SetRecNo(1);
  w.GridStartDrag();
  // Starts as true, so the false checked below must have been set by GridDragOver.
  bool accept = true;
  w.GridDragOver(5, -3, accept);
  EXPECT_FALSE(accept);  // over the titles
  // A point below the viewport hits no row, so the drag ends with the order unchanged.
  w.GridEndDrag(5, vp->height() + 50);
  EXPECT_EQ(w.Order(), (QList<int>{1, 3, 4, 5, 2, 6}));
}

TEST(GridMTMark, MarksToggleByClickSpaceAndButtonUnlessTheButtonIsHidden) {
  TOptionsGuard options;
  TItems w;
  ShowWindow(&w);
  w.Grid->SetSelectedField(w.MTableMark);
  w.MTable->SetRecNo(2);
  w.BtnMark->trigger();
  EXPECT_EQ(w.MTableMark->AsString(), QStringLiteral("*"));
  w.BtnMark->trigger();
  // The mark taken off leaves the space behind, hence trimmed().
  EXPECT_EQ(w.MTableMark->AsString().trimmed(), QString());
  SendKey(w.Grid, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  EXPECT_EQ(w.MTableMark->AsString(), QStringLiteral("*"));
  // The toggle posts its own change; the table is not left in editing.
  EXPECT_EQ(w.MTable->State(), dsBrowse);
  // A click on the check box of row 4.
  const QRect box = w.Grid->visualRect(w.Grid->GridModel()->index(3, w.Grid->SelectedIndex()));
  // One click does both: it makes row 4 current and toggles its mark.
  QTest::mouseClick(w.Grid->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
  EXPECT_EQ(w.MTable->RecNo(), 4);
  EXPECT_EQ(w.MTableMark->AsString(), QStringLiteral("*"));
  // Enter and Esc leave the window alone while it edits nothing... Enter always.
  SendKey(w.Grid, Qt::Key_Return);
  EXPECT_EQ(w.ModalResult(), mrNone);
  // Read-only marks: the button hidden.
  w.BtnMark->setVisible(false);
  SendKey(w.Grid, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  w.ToggleMark(w.MTableMark);
  QTest::mouseClick(w.Grid->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
  EXPECT_EQ(w.MTableMark->AsString(), QStringLiteral("*"));
  // "Применить" hands the table to the descendant and closes with OK.
  w.PerformAction(actSelect, false);
  EXPECT_EQ(w.Applied, (QList<int>{1, -2, 3, -4, 5, 6}));
  EXPECT_EQ(w.ModalResult(), mrOk);
}

TEST(GridMTMark, OffersOnlyApplyAndKeepsTheToolbarOnTheRight) {
  TOptionsGuard options;
  // Declared before w, so it outlives it: a QWidget deletes its children, and w is on the stack.
  QWidget host;
  TItems w;
  EXPECT_EQ(w.Actions, MakeActionSet({actSelect}));
  EXPECT_FALSE(w.BtnAdd->isVisible());
  EXPECT_EQ(w.BtnSelect->text(), QStringLiteral("Применить"));
  EXPECT_EQ(w.PanelGrid->toolBarArea(w.ButtonBar), Qt::RightToolBarArea);
  w.Embed(&host);
  // The host is never shown, so isVisible() would be false in any case; isHidden() tells whether
  // the bar itself was hidden.
  EXPECT_TRUE(w.MenuBar->isHidden());
}

// ---- the sort order of an in-memory list ----

class TMemSorted : public TGridMTable {
public:
  // The fields are created before Open, and the rows are in place before the window gets the
  // table.
  TMemSorted() {
    Table.CreateField(QStringLiteral("Id"), ftInteger)->SetDisplayLabel(QStringLiteral("№"));
    Table.CreateField(QStringLiteral("Name"), ftString, 30)->SetDisplayLabel(QStringLiteral("Наименование"));
    Table.Open();
    const char* names[] = {"Виноград", "Яблоко", "Груша", "Слива", "Айва"};
    for (int i = 0; i < 5; ++i) Table.AppendRecord({Variant(i + 1), Variant(QString::fromUtf8(names[i]))});
    Table.First();
    SetDataSet(&Table);
    KeyFields = QStringLiteral("Id");
  }
  // Table belongs to this class, so it is destroyed before the destructor of the base runs. Grid
  // and window have to let go of it here, or they would be left pointing to a table that is gone.
  ~TMemSorted() override {
    Grid->SetDataSource(nullptr);
    SetDataSet(nullptr);
  }
  // The rows are already in Table, so there is no query to prepare.
  void PrepareQuery() override {}
  QStringList Names() {
    QStringList names;
    for (int row = 0; row < Table.RowCount(); ++row) {
      TActiveRowScope scope(Table, row);
      names << Table.FieldByName(QStringLiteral("Name"))->AsString();
    }
    return names;
  }
  TMTable Table;
};

TEST(GridMTable, ChoosingASortOrderResortsTheTableAndKeepsTheCurrentRecord) {
  TOptionsGuard options;
  TSettingsFiles settings;
  TMemSorted w;
  ShowWindow(&w);
  ASSERT_EQ(w.Order->GetCount(), 2);
  w.Table.SetRecNo(3);  // Груша
  // The handler works on the sort page: it finds the row by the column's caption, sets Mark and
  // Desc, posts the row and only then presses OK.
  amb::test::onModal([](QWidget* window) {
    auto* form = qobject_cast<TFormAmbStyle*>(window);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->PageControl->currentWidget(), form->PgSort);
    TMTable* t = form->OrderBy()->MTable;
    ASSERT_TRUE(t->Locate(QStringLiteral("Caption"), Variant(QStringLiteral("Наименование")), TLocateOptions(0)));
    t->Edit();
    t->FieldByName(QStringLiteral("Mark"))->SetAsString(QStringLiteral("*"));
    t->FieldByName(QStringLiteral("Desc"))->SetAsString(QStringLiteral("*"));
    t->Post();
    form->BtnOk->click();
  });
  EXPECT_FALSE(w.ExecuteAction(actSort));  // sorted here: no query to rebuild
  EXPECT_EQ(w.Names(), (QStringList{QStringLiteral("Яблоко"), QStringLiteral("Слива"), QStringLiteral("Груша"),
                                     QStringLiteral("Виноград"), QStringLiteral("Айва")}));
  // The cursor is checked by Id, not by position, because sorting may put the record in any place.
  EXPECT_EQ(CurrentId(&w.Table), 3);
  // The order is the user's: a new window over the same list sorts the same way.
  TMemSorted again;
  ShowWindow(&again);
  EXPECT_EQ(again.Names().first(), QStringLiteral("Яблоко"));
}

// ---- multiple selection ----

TEST(GridMultiSelect, DeletesTheMarkedRowsOrTheCurrentOne) {
  TOptionsGuard options;
  GlbGridMultiSelect = true;
  TMTable source;
  source.CreateField(QStringLiteral("Code"), ftInteger);
  source.CreateField(QStringLiteral("Name"), ftString, 20)->SetDisplayLabel(QStringLiteral("Имя"));
  // Set on the source before linking; the checks below show that the hidden field and the label
  // pass over to the selection.
  source.FieldByName(QStringLiteral("Code"))->SetVisible(false);
  source.Open();
  for (int i = 1; i <= 6; ++i) source.AppendRecord({Variant(i), Variant(QStringLiteral("N%1").arg(i))});
  TGridMultiSelect w;
  // Without a linked data set there is nothing to choose from, and Execute throws instead of
  // opening.
  EXPECT_THROW(w.Execute(), EAmbError);
  w.SetLinkedDataSet(&source);
  TAmbMultiSelect* sel = w.Selection();
  EXPECT_EQ(sel->RecordCount(), 6);
  EXPECT_FALSE(sel->FieldByName(QStringLiteral("Code"))->Visible());
  EXPECT_EQ(sel->FieldByName(QStringLiteral("Name"))->DisplayLabel(), QStringLiteral("Имя"));
  // After linking, the getter answers the window's own selection and not the source that was
  // passed in.
  EXPECT_EQ(w.GetLinkedDataSet(), sel);
  ShowWindow(&w);
  for (int rec : {2, 4, 5}) {
    sel->SetRecNo(rec);
    w.Grid->SelectedRows().SetCurrentRowSelected(true);
  }
  amb::test::ScriptedPrompter prompter;
  w.PerformAction(actDelete, false);
  QStringList left;
  for (int row = 0; row < sel->RowCount(); ++row) {
    TActiveRowScope scope(*sel, row);
    left << sel->FieldByName(QStringLiteral("Name"))->AsString();
  }
  // Rows 2, 4 and 5 of six were marked. They go together, though the cursor stood on the last of
  // them.
  EXPECT_EQ(left, (QStringList{QStringLiteral("N1"), QStringLiteral("N3"), QStringLiteral("N6")}));
  // No marks are left now, so the same action takes the current row, N3, and two remain.
  sel->SetRecNo(2);
  w.PerformAction(actDelete, false);
  EXPECT_EQ(sel->RecordCount(), 2);
  EXPECT_TRUE(sel->Active());  // the selection outlives the window's use
}

TEST(GridMultiSelect, ConfirmingAnEmptySelectionAnswersMinusOne) {
  TOptionsGuard options;
  TMTable source;
  source.CreateField(QStringLiteral("Code"), ftInteger);
  source.Open();
  TGridMultiSelect w;
  w.SetLinkedDataSet(&source);
  w.KeyFields = QStringLiteral("Code");
  // The window is confirmed at once. The source has a field but no rows, so there is no code to
  // answer and Execute gives -1.
  amb::test::onModal([](QWidget* window) { static_cast<TAmbForm*>(window)->SetModalResult(mrOk); });
  EXPECT_EQ(w.Execute(), -1);
  EXPECT_TRUE(w.Selection()->Active());
}

// ---- the window list ----

// A registered window whose close question may refuse.
class TStubborn : public TAmbForm {
public:
  explicit TStubborn(const QString& Title) {
    setWindowTitle(Title);
    resize(200, 100);
  }
  // Read at each attempt to close, so a test can change the answer of a window that is already
  // open.
  bool Refuse = false;

protected:
  void CloseQuery(bool& CanClose) override { CanClose = !Refuse; }
};

TEST(GridWindows, ListsTheRootsWindowsAndClosesThroughTheirCloseQuestion) {
  TOptionsGuard options;
  GlbGridMultiSelect = true;
  // The list is shared by the whole program and is created only if an earlier test has not done
  // so.
  if (!FormList()) CreateFormList();
  TStubborn root(QStringLiteral("Главное"));
  root.show();
  auto* a = new TStubborn(QStringLiteral("Счета"));
  auto* b = new TStubborn(QStringLiteral("Банк"));
  // This window will really close. Without the attribute it stays in memory, so that isVisible()
  // can be asked and the test can delete it itself.
  a->setAttribute(Qt::WA_DeleteOnClose, false);
  FormList()->Add(&root, a);
  FormList()->Add(&root, b);
  a->show();
  b->show();
  b->Refuse = true;
  TGridWindows list;
  // Set before the window is shown, so that it lists the windows of this root.
  list.SetActiveForm(&root);
  ShowWindow(&list);
  QStringList captions;
  for (int row = 0; row < list.MTable->RowCount(); ++row) {
    TActiveRowScope scope(*list.MTable, row);
    captions << list.MTable->FieldByName(QStringLiteral("Caption"))->AsString();
  }
  // The root stands last, after its own windows, so records 1 and 2 are "Банк" and "Счета".
  EXPECT_EQ(captions, (QStringList{QStringLiteral("Банк"), QStringLiteral("Счета"), QStringLiteral("Главное")}));
  EXPECT_EQ(list.windowTitle(), QStringLiteral("Управление окнами"));
  // Both marked: the one that agrees closes, the one that refuses stays.
  for (int rec : {1, 2}) {
    list.MTable->SetRecNo(rec);
    list.Grid->SelectedRows().SetCurrentRowSelected(true);
  }
  list.BtnFree->trigger();
  EXPECT_FALSE(a->isVisible());
  EXPECT_TRUE(b->isVisible());
  EXPECT_EQ(list.MTable->RecordCount(), 2);  // refilled: "Банк" and the root
  // The root window itself is never touched.
  list.MTable->Last();
  list.BtnMinimize->trigger();
  EXPECT_FALSE(root.isMinimized());
  // Both windows leave the shared list before they are deleted, so it keeps no pointers to them.
  FormList()->Remove(a);
  FormList()->Remove(b);
  delete a;
  b->Refuse = false;
  delete b;
}

TEST(GridWindows, IsTheWindowListOfTheShell) {
  // Connects ShowWindowList to the window tested here; without the hook the call below would not
  // lead to TGridWindows.
  InstallWindowListHook();
  if (!FormList()) CreateFormList();
  bool opened = false;
  amb::test::onModal([&](QWidget* window) {
    // While the window runs, OpenWindowList() answers that very window; once it is closed the
    // answer is null again.
    opened = qobject_cast<TGridWindows*>(window) != nullptr && OpenWindowList() == window;
    static_cast<TAmbForm*>(window)->SetModalResult(mrCancel);
  });
  ShowWindowList();
  EXPECT_TRUE(opened);
  EXPECT_EQ(OpenWindowList(), nullptr);
  // The hook is program-wide, so it is taken out for the tests that follow.
  ShowWindowListHook = nullptr;
}

// ---- numbered lines ----

TEST(GridStrings, ChoosingALineAnswersItsIndex) {
  TOptionsGuard options;
  TSettingsFiles settings;
  const QStringList lines = {QStringLiteral("Первый"), QStringLiteral("Второй"), QStringLiteral("Третий")};
  // Goes in as the line to start on and comes back as the line chosen, counted from 0: 1 opens on
  // "Второй", one step down and Enter give 2.
  int index = 1;
  amb::test::onModal([](QWidget* window) {
    auto* w = qobject_cast<TgridStrings*>(window);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->MTable->FieldByName(QStringLiteral("Alias"))->AsString(), QStringLiteral("Второй"));
    w->MTable->Next();
    SendKey(w->Grid, Qt::Key_Return);
  });
  EXPECT_TRUE(SelectFromStringList(QStringLiteral("Выбор"), lines, true, index));
  EXPECT_EQ(index, 2);
  amb::test::onModal([](QWidget* window) { static_cast<TAmbForm*>(window)->SetModalResult(mrCancel); });
  EXPECT_FALSE(SelectFromStringList(QStringLiteral("Выбор"), lines, true, index));
  // A cancelled choice answers false and leaves the index as it was.
  EXPECT_EQ(index, 2);
  // Here the window is only built, not run. Without the right to choose, its select button is
  // hidden, and an index of -1 leaves the cursor on the first line.
  std::unique_ptr<TgridStrings> w(CreateStringListWindow(QStringLiteral("Выбор"), lines, false, -1));
  EXPECT_FALSE(w->BtnSelect->isVisible());
  EXPECT_EQ(w->MTable->RecNo(), 1);
}

}  // namespace
