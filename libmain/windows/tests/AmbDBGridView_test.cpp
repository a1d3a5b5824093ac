/*
 * Checks the two grid kinds through their common interface, then the grid view's marks,
 * highlighting, row numbers and banded header, and last the list window built on it. Input goes in
 * as interface calls or simulated keys and clicks; results are read from the grid and from the
 * table beneath, whose current row is the cursor they share. The tables live in memory, so no
 * database is needed. Tests that alter global options put them back, because later tests in the
 * same process read the same variables.
 */
#include "AmbDBGridView.h"
#include "GridDBGridView.h"
#include "GridOptions.h"
#include "GridTemplate.h"
#include "GridTestUtil.h"
#include "GuiTest.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <gtest/gtest.h>

using gridtest::ShowActive;
using gridtest::TTable;
using gridtest::TTesterLog;

namespace {

// Counts one kind of event passing a widget.
class TEventCounter : public QObject {
public:
  // Count is held by reference: the caller's variable must outlive the filter.
  TEventCounter(QEvent::Type Type, int& Count) : FType(Type), FCount(Count) {}
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == FType) ++FCount;
    // False lets the event travel on, so counting does not change what the widget does.
    return false;
  }

private:
  QEvent::Type FType;
  int& FCount;
};

// The two grid kinds and where their answers differ.
struct TKind {
  const char* Name;
  std::function<TAmbDBGrid*(QWidget*)> Make;
  // True where IsDefaultColumns still answers yes after the caller has built columns of its own.
  bool DefaultColumnsAlways;
  // False where a colour set on a column is not kept and reads back as clWindow.
  bool KeepsColours;
  // False where DeleteSelectedRecords leaves the marked records in the table.
  bool DeletesMarked;
};

// Each grid is made as a child of the widget passed in, which deletes it.
const TKind kKinds[] = {
    {"data grid", [](QWidget* p) { return new TAmbDBGrid(p); }, false, true, true},
    {"grid view", [](QWidget* p) -> TAmbDBGrid* { return new TAmbDBGridView(p); }, true, false, false},
};

// Both grid kinds answer the grid interface alike where the interface promises it.
TEST(GridKinds, AnswerTheGridInterface) {
  for (const TKind& k : kKinds) {
    SCOPED_TRACE(k.Name);
    TTesterLog log;
    TTable table(TTable::Rows(6));
    // Declared after the table, so the host and the grid in it are destroyed before the data they
    // show.
    QWidget host;
    TAmbDBGrid* grid = k.Make(&host);
    grid->setObjectName(QStringLiteral("Grid"));
    QAbstractItemModelTester tester(grid->GridModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    IAmbDBGrid* g = grid->AmbDBGridInterface();
    ASSERT_NE(g, nullptr);
    IAmbDBGrid* found = nullptr;
    EXPECT_TRUE(SupportsAmbDBGrid(grid, found));
    EXPECT_EQ(found, g);
    g->SetDataSource(&table.S);
    EXPECT_EQ(g->GetDataSource(), &table.S);
    EXPECT_EQ(g->GetFieldCount(), 4);
    EXPECT_EQ(g->GetField(2)->FieldName(), QStringLiteral("Name"));
    QString name;
    g->GetName(name);
    EXPECT_EQ(name, QStringLiteral("Grid"));

    g->BeginColumnsUpdate();
    g->ClearColumns();
    for (const char* f : {"Name", "Code", "Sum"}) {
      g->AddColumn();
      const int i = g->GetColumnCount() - 1;
      g->SetColumnFieldName(i, QString::fromLatin1(f));
      g->SetColumnCaption(i, QStringLiteral("К%1").arg(i));
      // Columns 0, 1 and 2 become 50, 60 and 70 wide; the last is read back below.
      g->SetColumnWidth(i, 50 + i * 10);
    }
    g->EndColumnsUpdate();
    EXPECT_EQ(g->IsDefaultColumns(), k.DefaultColumnsAlways);
    ASSERT_EQ(g->GetColumnCount(), 3);
    QString caption;
    g->GetColumnCaption(1, caption);
    EXPECT_EQ(caption, QStringLiteral("К1"));
    EXPECT_EQ(g->GetColumnWidth(2), 70);
    EXPECT_EQ(g->GetColumnField(2), table.T.FieldByName(QStringLiteral("Sum")));
    EXPECT_EQ(g->GetColumnAlignment(2), taRightJustify);
    // CellText takes the row first: row 1 of column 0, which is now Name. The highlight checks
    // further down take the column first.
    EXPECT_EQ(grid->GridModel()->CellText(1, 0), QStringLiteral("Строка 2"));
    g->SetColumnVisible(1, false);
    EXPECT_FALSE(g->GetColumnVisible(1));
    EXPECT_EQ(CountVisibleColumns(g), 2);
    g->SetColumnVisible(1, true);
    g->SetSelectedIndex(2);
    EXPECT_EQ(g->GetSelectedIndex(), 2);
    EXPECT_EQ(g->GetSelectedField(), table.T.FieldByName(QStringLiteral("Sum")));
    g->SetSelectedField(table.T.FieldByName(QStringLiteral("Code")));
    EXPECT_EQ(g->GetSelectedIndex(), 1);
    g->SetColumnColor(0, clRed);
    EXPECT_EQ(g->GetColumnColor(0), k.KeepsColours ? clRed : clWindow);
    EXPECT_EQ(g->GetColumnFontColor(0), clWindowText);
    g->SetRowSelect(true);
    EXPECT_TRUE(g->GetRowSelect());
    g->SetSubType(QStringLiteral("Вид"));
    QString sub;
    g->GetSubType(sub);
    EXPECT_EQ(sub, QStringLiteral("Вид"));

    // Marks come back in row order, whatever order they were made in.
    grid->SetMultiSelected(true);
    for (int row : {4, 1, 3}) {
      table.T.SetCurrentRow(row);
      g->SetCurrentRowSelected(true);
    }
    ASSERT_EQ(g->GetSelectedCount(), 3);
    // Marks made on rows 4, 1, 3 come back as 1, 3, 4, so item 0 is row 1 and item 2 is row 4.
    EXPECT_EQ(g->GetSelectedBookmark(0), table.T.RowBookmark(1));
    EXPECT_EQ(g->GetSelectedBookmark(2), table.T.RowBookmark(4));
    EXPECT_TRUE(g->GetCurrentRowSelected());
    // The cursor still stands on row 3, the last one marked; taking its mark off leaves rows 1 and
    // 4.
    g->SetCurrentRowSelected(false);
    EXPECT_EQ(g->GetSelectedCount(), 2);
    g->DeleteSelectedRecords();
    // Six rows less the two marked make 4 where the kind deletes them.
    EXPECT_EQ(table.T.RowCount(), k.DeletesMarked ? 4 : 6);
    g->ClearSelection();
    EXPECT_EQ(g->GetSelectedCount(), 0);

    g->BeginPaintLock();
    g->BeginPaintLock();
    // Locks nest: two begins and one end leave the grid locked, and the second end frees it.
    g->EndPaintLock();
    EXPECT_TRUE(grid->PaintLocked());
    g->EndPaintLock();
    EXPECT_FALSE(grid->PaintLocked());
    g->SetDataSource(nullptr);
    EXPECT_EQ(g->GetFieldCount(), 0);
    EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join(QLatin1Char('\n')).toStdString();
  }
}

TEST(AmbDBGridView, IndicatorWidthsFollowMarksAndNumbers) {
  TTable table(TTable::Rows(3));
  QWidget host;
  auto* view = new TAmbDBGridView(&host);
  view->SetDataSource(&table.S);
  struct TRow {
    bool Marks, Numbers;
    int Width;
  };
  // The bare indicator takes 12, marks add 17 and numbers 25, so both together give 12 + 17 + 25 =
  // 54.
  for (const TRow& r : {TRow{false, false, 12}, TRow{true, false, 29}, TRow{false, true, 37}, TRow{true, true, 54}}) {
    view->SetMultiSelect(r.Marks);
    view->SetNumerated(r.Numbers);
    EXPECT_EQ(view->IndicatorWidth(), r.Width) << r.Marks << r.Numbers;
    EXPECT_EQ(view->verticalHeader()->sizeHint().width(), r.Width);
  }
}

// Ten rows, marks on, shown with the focus in the view.
struct TViewFixture {
  // Member order matters. The host must exist before the view is made in it, and it dies, taking
  // the view along, before the table the view reads.
  TTable Table{TTable::Rows(10)};
  QWidget Host;
  TAmbDBGridView* View = new TAmbDBGridView(&Host);
  TViewFixture() {
    auto* layout = new QVBoxLayout(&Host);
    layout->addWidget(View);
    Host.resize(600, 300);
    View->SetDataSource(&Table.S);
    View->SetMultiSelect(true);
    ShowActive(&Host);
    View->setFocus();
  }
  // Lists the marked row indexes in ascending order, whatever order they were marked in.
  QList<int> Marked() {
    QList<int> rows;
    for (int r = 0; r < Table.T.RowCount(); ++r)
      if (View->SelectedRows().RowSelected(r)) rows << r;
    return rows;
  }
};

TEST(AmbDBGridView, KeysAndClicksMarkRowsOrOneColumn) {
  TViewFixture f;
  TAmbDBGridView* v = f.View;
  // The columns are Id, Code, Name, Sum, so index 2 focuses Name, the field the column mark picks
  // up below.
  v->SetSelectedIndex(2);
  // The key marks the row it leaves and then moves down: row 0 is marked, and the next key starts
  // from row 1.
  QTest::keyClick(v, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(f.Marked(), QList<int>{0});
  // Shift+Ctrl+Down: the row marks go, the record is marked for the focused column only.
  QTest::keyClick(v, Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(v->MarkFieldName(), QStringLiteral("Name"));
  EXPECT_EQ(f.Marked(), QList<int>{1});
  // The arguments are column, then row: Name in row 1 is lit, while Code in the same row is not.
  EXPECT_TRUE(v->HighlightCell(2, 1));
  EXPECT_FALSE(v->HighlightCell(1, 1));
  // A following Shift+Down marks whole rows again.
  QTest::keyClick(v, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_TRUE(v->MarkFieldName().isEmpty());
  EXPECT_EQ(f.Marked(), QList<int>{2});
  EXPECT_TRUE(v->HighlightCell(1, 2));

  // The arrow band of the indicator moves the cursor without marking; the box marks.
  QHeaderView* indicator = v->verticalHeader();
  // The vertical middle of row 5 in the indicator's own viewport; both clicks below use it and
  // differ only in x.
  const int y = indicator->sectionViewportPosition(5) + indicator->sectionSize(5) / 2;
  QTest::mouseClick(indicator->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(indicator->width() - 4, y));
  EXPECT_EQ(f.Table.T.CurrentRow(), 5);
  EXPECT_EQ(f.Marked(), QList<int>{2});
  // Near the left edge lies the mark box; the click before, 4 pixels from the right edge, fell in
  // the arrow band. This one adds row 5 to the marks and keeps row 2.
  QTest::mouseClick(indicator->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(4, y));
  EXPECT_EQ(f.Marked(), (QList<int>{2, 5}));
  // Ctrl+click on a data cell.
  const QRect cell = v->visualRect(v->GridModel()->index(7, 1));
  QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
  EXPECT_EQ(f.Marked(), (QList<int>{2, 5, 7}));
  EXPECT_EQ(v->Marks().Items(2), f.Table.T.RowBookmark(7));
  int index = -1;
  EXPECT_FALSE(v->Marks().Find(f.Table.T.RowBookmark(6), index));
  // On a miss, Find returns the place where the mark would go: row 6 belongs between 5 and 7, at
  // index 2.
  EXPECT_EQ(index, 2);
  // The key events around the view's own handling; a key set to 0 before goes no further.
  QList<int> before, after;
  v->OnBeforeKeyDown = [&](TAmbDBGridView*, int& Key, Qt::KeyboardModifiers) {
    before << Key;
    // The key is passed by reference, so clearing it here stops the view from handling Up.
    if (Key == Qt::Key_Up) Key = 0;
  };
  v->OnAfterKeyDown = [&](TAmbDBGridView*, int& Key, Qt::KeyboardModifiers) { after << Key; };
  const int row = f.Table.T.CurrentRow();
  QTest::keyClick(v, Qt::Key_Down);
  QTest::keyClick(v, Qt::Key_Up);
  EXPECT_EQ(before, (QList<int>{Qt::Key_Down, Qt::Key_Up}));
  EXPECT_EQ(after, QList<int>{Qt::Key_Down});
  // Down moved the cursor by one row; the cancelled Up did not move it back and is absent from the
  // after list.
  EXPECT_EQ(f.Table.T.CurrentRow(), row + 1);
  // Another mark field starts the marks afresh.
  v->SetMarkFieldName(QStringLiteral("Code"));
  EXPECT_EQ(v->Marks().Count(), 0);
  f.Table.T.Close();
  EXPECT_EQ(v->Marks().Count(), 0);
  // With the table closed there is no current row to ask about, so the call throws instead of
  // answering false.
  EXPECT_THROW(v->Marks().CurrentRowSelected(), EAmbError);
}

TEST(AmbDBGridView, HighlightColoursTheCellsHoldingTheText) {
  TTable table({{1, QStringLiteral("ab1"), QStringLiteral("xABy"), 1.0},
                {2, QStringLiteral("c"), QStringLiteral("ab"), 2.0},
                {3, QStringLiteral("d"), QStringLiteral("zz"), 3.0}});
  QWidget host;
  auto* view = new TAmbDBGridView(&host);
  view->SetDataSource(&table.S);
  // The match ignores case and may start inside the text: "xABy" counts as holding "ab".
  view->SetHighlightText(QStringLiteral("ab"));
  struct TRow {
    const char* Fields;
    int Col, Row;
    bool Coloured;
  };
  // An empty field list does not limit the search. With "Code" alone, the Name cell of row 0 stays
  // plain although it holds the text; with "Name;Code", the Id cell is left out.
  const TRow rows[] = {
      {"", 2, 0, true},  {"", 2, 1, true},  {"", 2, 2, false}, {"", 1, 0, true},
      {"Code", 2, 0, false}, {"Code", 1, 0, true}, {"Name;Code", 2, 1, true}, {"Name;Code", 0, 0, false},
  };
  for (const TRow& r : rows) {
    view->SetHighlightFields(QString::fromLatin1(r.Fields));
    EXPECT_EQ(view->CellHighlighted(r.Col, r.Row), r.Coloured) << r.Fields << " " << r.Col << "," << r.Row;
  }
}

TEST(AmbDBGridView, FilteredRowsAreNumberedInTabMode) {
  // TabMode is global, so its value is kept here and put back in the last line. The EXPECT checks
  // between continue after a failure; an ASSERT there would return before the restore.
  const bool tab = TabMode;
  TTable table(TTable::Rows(6));
  QWidget host;
  auto* view = new TAmbDBGridView(&host);
  view->SetNumerated(true);
  view->SetDataSource(&table.S);
  int changes = 0;
  view->OnChgRecords = [&](TAmbDBGrid*) { ++changes; };
  TabMode = true;
  table.T.SetOnFilterRecord([](TDataSet& ds, bool& accept) { accept = ds.FieldByName(QStringLiteral("Id"))->AsInteger() % 2 == 0; });
  table.T.SetFiltered(true);
  EXPECT_GT(changes, 0);
  EXPECT_EQ(view->ViewLink().RecordCount(), 3);
  // Ids 2, 4 and 6 pass the filter and are numbered 1, 2, 3 by their place in the view, not by Id.
  for (int row = 0; row < 3; ++row) EXPECT_EQ(view->RecordNumber(row), row + 1);
  TabMode = tab;
}

// A view with two header levels: "Документ" over Code and Name, Sum alone.
void TwoLevelHeader(TAmbDBGridView* View) {
  THeaderSection* doc = View->HeaderSections().Add();
  doc->Caption = QStringLiteral("Документ");
  // The leaves refer to columns by position, so callers must have Code, Name and Sum at 0, 1 and
  // 2. The group itself gets no column index, only its subsections.
  for (int c : {0, 1}) {
    THeaderSection* leaf = doc->Sections.Add();
    leaf->ColumnIndex = c;
    leaf->Caption = c == 0 ? QStringLiteral("Код") : QStringLiteral("Наименование");
  }
  THeaderSection* sum = View->HeaderSections().Add();
  sum->ColumnIndex = 2;
  sum->Caption = QStringLiteral("Сумма");
  sum->Alignment = taRightJustify;
  // Called once the whole section tree is in place, not after each section.
  View->HeaderChanged();
}

TEST(AmbDBGridView, HeaderSectionsThroughTheInterface) {
  TTable table(TTable::Rows(3));
  QWidget host;
  auto* view = new TAmbDBGridView(&host);
  view->SetDataSource(&table.S);
  IAmbDBGrid* g = view->AmbDBGridInterface();
  g->BeginColumnsUpdate();
  g->ClearColumns();
  for (const char* f : {"Code", "Name", "Sum"}) {
    g->AddColumn();
    g->SetColumnFieldName(g->GetColumnCount() - 1, QString::fromLatin1(f));
    g->SetColumnWidth(g->GetColumnCount() - 1, 60);
  }
  g->EndColumnsUpdate();
  TwoLevelHeader(view);
  TGridSectionList* top = g->GetHeaderSections();
  ASSERT_EQ(g->GetSectionCount(top), 2);
  // Levels count from 0, so two header rows give 1.
  EXPECT_EQ(g->GetSectionsMaxLevel(), 1);
  TGridHeaderSection* doc = g->GetSection(top, 0);
  TGridHeaderSection* sum = g->GetSection(top, 1);
  // The height of one header level; the rectangles below are measured in it.
  const int line = g->GetHeaderSectionHeight() * g->GetHeaderLineCount();
  EXPECT_EQ(view->horizontalHeader()->sizeHint().height(), 2 * line);
  // The group spans its two columns, 60 + 60, on the upper level only. Sum has no subsections and
  // so fills both levels, starting at 120.
  EXPECT_EQ(g->GetSectionRect(doc), QRect(0, 0, 120, line));
  EXPECT_EQ(g->GetSectionRect(sum), QRect(120, 0, 60, 2 * line));
  EXPECT_EQ(g->GetSectionRect(g->GetSection(g->GetSubSections(doc), 1)), QRect(60, line, 60, line));
  EXPECT_EQ(g->GetSectionFirstColumnIndex(doc), 0);
  // For a group the answer is the last column under it, here 1, while the first-column call gives
  // 0.
  EXPECT_EQ(g->GetSectionColumnIndex(doc), 1);
  EXPECT_EQ(CountVisibleSectionColumns(g, doc), 2);
  EXPECT_EQ(g->GetSectionAlignment(sum), taRightJustify);
  g->SetColumnVisible(0, false);
  // Hidden columns drop out of the width: with Code gone, only the 60 of Name remain.
  EXPECT_EQ(g->GetSectionWidth(doc), 60);
  EXPECT_TRUE(g->GetSectionVisible(doc));
  g->SetColumnVisible(1, false);
  // A group with no visible column left disappears, and Sum moves to the left edge.
  EXPECT_FALSE(g->GetSectionVisible(doc));
  EXPECT_EQ(g->GetSectionRect(sum).left(), 0);
}

// ---- the list window ----

class TViewList : public TGridDBGridView {
  Q_OBJECT
public:
  explicit TViewList(QWidget* Parent = nullptr) : TGridDBGridView(Parent) {
    setWindowTitle(QStringLiteral("Реестр"));
    Table.CreateField(QStringLiteral("Id"), ftInteger);
    Table.CreateField(QStringLiteral("Code"), ftString, 10);
    Table.CreateField(QStringLiteral("Name"), ftString, 60);
    Table.CreateField(QStringLiteral("Sum"), ftCurrency);
    Table.Open();
    // "Аренда" occurs in records 1, 3 and 6 and "Связь" in 2 and 5; the search and screen tests
    // rely on these places.
    const char* names[] = {"Аренда", "Связь", "Аренда склада", "Охрана", "Связь и интернет", "Аренда офиса"};
    for (int i = 0; i < 6; ++i)
      Table.AppendRecord({Variant(i + 1), Variant(QStringLiteral("K%1").arg(i + 1)), Variant(QString::fromUtf8(names[i])),
                          Variant(Currency::FromInt((i + 1) * 100))});
    Table.First();
    SetDataSet(&Table);
    KeyFields = QStringLiteral("Id");
    resize(640, 320);
  }
  // Table is a member and is destroyed before the base class, so the grid and the base are
  // detached from it first.
  ~TViewList() override {
    Grid->SetDataSource(nullptr);
    SetDataSet(nullptr);
  }
  // The rows come from Table, so there is no query to prepare.
  void PrepareQuery() override {}
  void GetColumns(QStringList& List) override {
    TGridDBGridView::GetColumns(List);
    // Each entry reads caption;field;width and is added after whatever the base class lists.
    List << QStringLiteral("Код;Code;6") << QStringLiteral("Наименование;Name;22") << QStringLiteral("Сумма;Sum;10");
  }
  TMTable Table;
};

// Saves the global list options before a test and restores them after it. GoogleTest makes a new
// fixture object for each test and destroys it even when an ASSERT ended the body early, so tests
// may set the options freely.
class ListOptions : public ::testing::Test {
protected:
  ListOptions()
      : FActions(GlbGridActionsMenu), FPanel(GlbGridButtonPanel), FQuick(GlbGridQuickSearch), FMulti(GlbGridMultiSelect) {}
  ~ListOptions() override {
    GlbGridActionsMenu = FActions;
    GlbGridButtonPanel = FPanel;
    GlbGridQuickSearch = FQuick;
    GlbGridMultiSelect = FMulti;
  }
  bool FActions, FPanel, FQuick, FMulti;
};

TEST_F(ListOptions, DefaultsShowNoActionsMenuPanelOrQuickFind) {
  GlbGridActionsMenu = false;
  GlbGridButtonPanel = false;
  GlbGridQuickSearch = false;
  TViewList w;
  ShowActive(&w);
  // The menu and the button panel exist but stay hidden, whereas the quick find controls are not
  // created at all, hence the null checks.
  EXPECT_FALSE(w.nActions->menuAction()->isVisible());
  EXPECT_FALSE(w.PanelBtn->isVisible());
  EXPECT_EQ(w.PFindItem, nullptr);
  EXPECT_EQ(w.FilterByCellItem, nullptr);
  EXPECT_TRUE(w.nSave->isVisible());
  EXPECT_TRUE(w.nFile->menuAction()->isVisible());
  EXPECT_EQ(w.GetGridIntf(), w.Grid->AmbDBGridInterface());
  EXPECT_EQ(w.Grid->GridModel()->columnCount(), 3);
  EXPECT_FALSE(w.Grid->Options() & dgEditing);
}

TEST_F(ListOptions, QuickFindWrapsFromTheLastMatch) {
  GlbGridQuickSearch = true;
  TViewList w;
  ShowActive(&w);
  ASSERT_NE(w.EFind, nullptr);
  // Setting the text is enough to start the search: it highlights the matches and moves to the
  // first one, Id 1.
  w.EFind->setText(QStringLiteral("аренда"));
  EXPECT_EQ(w.Grid->HighlightText(), QStringLiteral("аренда"));
  TDataSet* ds = w.GetDataSet();
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Id"))->AsInteger(), 1);
  w.FindText(false);
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Id"))->AsInteger(), 3);
  w.FindText(false);
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Id"))->AsInteger(), 6);
  // Forward steps visit Ids 3 and 6; with no match after 6, the search starts over at 1.
  w.FindText(false);
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Id"))->AsInteger(), 1);
  // True searches backwards: from the first match it wraps to the last, Id 6.
  w.FindText(true);
  EXPECT_EQ(ds->FieldByName(QStringLiteral("Id"))->AsInteger(), 6);
  EXPECT_TRUE(w.Grid->CellHighlighted(1, 0));
  EXPECT_FALSE(w.Grid->CellHighlighted(1, 1));
}

TEST_F(ListOptions, ScreenOfAGridViewWithTwoHeaderLevelsAndMarks) {
  GlbGridMultiSelect = true;
  TViewList w;
  w.Grid->SetNumerated(true);
  ShowActive(&w);
  TwoLevelHeader(w.Grid);
  w.Grid->SetMultiSelect(true);
  // Together with the cursor and the highlight this gives a mixed picture: row 1 is marked and
  // holds the text, row 3 is only marked, and row 4 is current and holds the text.
  for (int row : {1, 3}) {
    w.Table.SetCurrentRow(row);
    w.Grid->SelectedRows().SetCurrentRowSelected(true);
  }
  w.Table.SetCurrentRow(4);
  w.Grid->SetHighlightText(QStringLiteral("связь"));
  w.Grid->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(w.Grid->horizontalHeader()->height(), 2 * w.Grid->SectionHeight());
  EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/grid-view.png")));
}

// Fixed columns stay at the grid's left edge while the rest scroll sideways: a click there
// moves the list's row, the cursor leaving them lands in sight, and their rows follow the
// grid's vertical scroll. The view's fixed title shows its bands.
TEST(GridKinds, FixedColumns) {
  for (const TKind& k : kKinds) {
    SCOPED_TRACE(k.Name);
    TTable table(TTable::Rows(40));
    QWidget host;
    host.resize(360, 240);
    TAmbDBGrid* grid = k.Make(&host);
    grid->setGeometry(0, 0, 360, 240);
    grid->SetDataSource(&table.S);
    grid->Columns().Clear();
    for (const char* f : {"Code", "Name", "Sum", "Id"}) grid->Columns().Add()->SetFieldName(QLatin1String(f));
    // The columns come to 60 + 60 + 200 + 200 = 520 in a grid 360 wide, so there is something to
    // scroll sideways.
    for (int c = 0; c < 4; ++c) grid->Columns()[c]->SetWidth(c < 2 ? 60 : 200);
    auto* view = dynamic_cast<TAmbDBGridView*>(grid);
    // Only the view kind has header bands. They cover Code, Name and Sum; Id, the fourth column,
    // gets no section.
    if (view) TwoLevelHeader(view);
    grid->SetFixedCols(2);
    ShowActive(&host);
    grid->setFocus();
    QTableView* frozen = grid->FrozenView();
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->geometry().left(), grid->viewport()->geometry().left());
    // Two fixed columns of 60 each.
    EXPECT_EQ(frozen->width(), 120);
    // Equal title heights keep the rows of the two views level.
    EXPECT_EQ(frozen->horizontalHeader()->height(), grid->horizontalHeader()->height());
    EXPECT_FALSE(frozen->isColumnHidden(1));
    // The fixed part hides the columns beyond the fixed ones, starting with Sum.
    EXPECT_TRUE(frozen->isColumnHidden(2));

    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    // If nothing had scrolled, the check that the click keeps the position would pass without
    // testing anything.
    ASSERT_GT(grid->horizontalScrollBar()->value(), 0);
    const int scrolled = grid->horizontalScrollBar()->value();
    // A click on a fixed cell of the fourth row.
    const QRect cell = frozen->visualRect(frozen->model()->index(3, 1));
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(table.T.CurrentRow(), 3);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    // In the scrolled grid the clicked column lies out of sight, yet making it current must not
    // pull the grid back to the left.
    EXPECT_EQ(grid->horizontalScrollBar()->value(), scrolled);
    EXPECT_TRUE(grid->hasFocus());
    // Right goes to Sum, which shows beside the fixed columns, not under them.
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(grid->currentIndex().column(), 2);
    // The fixed part covers the first 120 pixels, so Sum has to start at or beyond them to be
    // seen.
    EXPECT_GE(grid->columnViewportPosition(2), 120);
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(grid->currentIndex().column(), 1);
    // A double click on a fixed cell reaches the grid's own cells, where its window answers it.
    int doubles = 0;
    TEventCounter counter(QEvent::MouseButtonDblClick, doubles);
    // The filter sits on the grid's own viewport while the double click goes to the fixed part, so
    // a count of 1 means it was passed on exactly once.
    grid->viewport()->installEventFilter(&counter);
    QTest::mouseDClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(frozen->model()->index(5, 0)).center());
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(table.T.CurrentRow(), 5);
    grid->viewport()->removeEventFilter(&counter);
    // Going down the list scrolls both views alike.
    table.T.Last();
    QApplication::processEvents();
    EXPECT_GT(grid->verticalScrollBar()->value(), 0);
    EXPECT_EQ(frozen->verticalScrollBar()->value(), grid->verticalScrollBar()->value());
    // Row 39 is the last of the 40; equal positions mean the fixed cells stand level with the rest
    // of their row.
    EXPECT_EQ(frozen->rowViewportPosition(39), grid->rowViewportPosition(39));
    if (view) {
      // The fixed part of a grid view needs the header class that draws bands, or its titles would
      // not match the grid's.
      EXPECT_NE(dynamic_cast<TAmbGridViewHeader*>(frozen->horizontalHeader()), nullptr);
      host.grab().save(QStringLiteral("/tmp/h10/fixed-columns.png"));
    }
    grid->SetFixedCols(0);
    // With no fixed columns left the extra view is gone, and callers get null.
    EXPECT_EQ(grid->FrozenView(), nullptr);
  }
}

}  // namespace

#include "AmbDBGridView_test.moc"
