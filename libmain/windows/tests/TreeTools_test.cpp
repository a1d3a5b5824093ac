/*
 * Runs the tree list control and the window built on it against a real table. TNodeList supplies
 * the table, key, columns and SQL, and TreeDb refills GtTree before each test with eight rows,
 * some with broken parent links. The database tests show such a window, let pending events run so
 * that its data set opens, then act on the window or its tree and compare nodes with rows. Rows
 * are addressed by key and nodes by number, so NodeOf translates between them. The AmbDX tests
 * work on the bare controls without a window.
 */
#include "AmbDX.h"
#include "AmbStyle.h"
#include "GridColsSet.h"
#include "GridTemplate.h"
#include "GridTestUtil.h"
#include "GridToolsTestSupport.h"
#include "TreeTools.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using gridtools::GridDbTest;
using gridtools::SendKey;

// A tree window over GtTree (Code key, Parent, Name, Amount).
class TNodeList : public TTreeTools {
  Q_OBJECT
public:
  explicit TNodeList(QWidget* Parent = nullptr) : TTreeTools(Parent) {
    setWindowTitle(QStringLiteral("Статьи"));
    qSelect->SetDatabaseName(CurrentDatabaseName());
    // DeleteMarkedRows builds its statement from these two: the table to delete from and the key
    // for the condition. The key field also becomes the tree's KeyField.
    TableName = QStringLiteral("GtTree");
    KeyFields = QStringLiteral("Code");
    resize(640, 360);
  }
  void GetColumns(QStringList& List) override {
    TTreeTools::GetColumns(List);
    // Each line starts with caption and field name; an optional fourth item sets the sort glyph, 1
    // for down and 2 for up. GtTree has no field Missing, so the four lines give three columns.
    List << QStringLiteral("Наименование;Name;24") << QStringLiteral("Сумма;Amount;10;2")
         << QStringLiteral("Примечание;Missing;10") << QStringLiteral("Код;Code;6;1");
  }
  void BuildQuery() override {
    TTreeTools::BuildQuery();
    qSelect->SQL().Assign({QStringLiteral("SELECT Code, Parent, Name, Amount FROM GtTree ORDER BY Code")});
  }
  // Only notes the action, so that a test can tell which one a double click led to and that none
  // was run.
  bool ExecuteRecordAction(int Action) override {
    Performed << Action;
    return false;
  }
  QList<int> Performed;
};

namespace {

int Code(TDataSet* ds) { return ds->FieldByName(QStringLiteral("Code"))->AsInteger(); }

class TreeDb : public GridDbTest {
protected:
  // The base fixture comes first, as Admin is used right after it. The table is created once and
  // then emptied and refilled, so each test starts from the same eight rows whatever an earlier
  // one deleted.
  void SetUp() override {
    GridDbTest::SetUp();
    // 1 ─ 2 ─ 4, 1 ─ 3; 5 has a missing parent; 6 and 7 are each other's parent; 8 its own.
    Admin->Exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS GtTree (Code INTEGER PRIMARY KEY, Parent INTEGER, Name VARCHAR(40), Amount NUMERIC(19,4));"
        "DELETE FROM GtTree;"
        "INSERT INTO GtTree VALUES (1, NULL, 'Доходы', 100), (2, 1, 'Аренда', 60), (3, 1, 'Услуги', 40),"
        " (4, 2, 'Склад', 25), (5, 99, 'Сирота', 7), (6, 7, 'Круг А', 1), (7, 6, 'Круг Б', 2), (8, 8, 'Сам себе', 3)"));
  }
  // The node standing for a key.
  static int NodeOf(TAmbdxDBTreeList* Tree, int Key) {
    // Keys are compared as text, and the first match is returned.
    for (int n = 0; n < Tree->Count(); ++n)
      if (Tree->NodeKeyValue(n).ToString() == QString::number(Key)) return n;
    // No node has the key.
    return -1;
  }
  // Keys of the level 0 nodes in node order, whether they are true roots or rows whose parent
  // could not be used.
  static QStringList TopLevel(TAmbdxDBTreeList* Tree) {
    QStringList keys;
    for (int n = 0; n < Tree->Count(); ++n)
      if (Tree->NodeLevel(n) == 0) keys << Tree->NodeKeyValue(n).ToString();
    return keys;
  }
};

TEST_F(TreeDb, BuildsColumnsAndNodesAndSurvivesBrokenParents) {
  TNodeList w;
  w.show();
  // The window finishes opening in the event loop, so nodes and columns are read only after this.
  QApplication::processEvents();
  ASSERT_TRUE(w.IsDataSetActive());
  TAmbdxDBTreeList* tree = w.Tree;
  // Watches the model for the rest of the test and aborts on an inconsistent index or signal, so
  // the expanding, collapsing and cursor moves below are checked as well.
  QAbstractItemModelTester tester(tree->TreeModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  // The line whose field is missing makes no column; the fourth item is the sort glyph.
  ASSERT_EQ(tree->ColumnCount(), 3);
  EXPECT_EQ(tree->Columns(0)->Caption(), QStringLiteral("Наименование"));
  EXPECT_EQ(tree->Columns(0)->SortGlyph(), tsNone);
  EXPECT_EQ(tree->Columns(1)->SortGlyph(), tsUp);
  EXPECT_EQ(tree->Columns(2)->SortGlyph(), tsDown);
  EXPECT_EQ(tree->KeyField(), QStringLiteral("Code"));
  EXPECT_EQ(tree->ParentField(), QStringLiteral("Parent"));
  // Every row is a node; a missing parent, a cycle and a row its own parent stand at the top.
  EXPECT_EQ(tree->Count(), 8);
  // Row 1 has no parent, 5 names the absent 99, 6 and 7 name each other and 8 names itself. Rows
  // 2, 3 and 4 are missing here because they hang below 1.
  EXPECT_EQ(TopLevel(tree), (QStringList{"1", "5", "6", "7", "8"}));
  // Levels count from 0: row 4 is under 2, which is under 1.
  EXPECT_EQ(tree->NodeLevel(NodeOf(tree, 4)), 2);
  EXPECT_EQ(tree->NodeText(NodeOf(tree, 4), 0), QStringLiteral("Склад"));

  // Expand and collapse, by the buttons and one node at a time.
  const int root = NodeOf(tree, 1);
  EXPECT_TRUE(tree->NodeHasChildren(root));
  w.BtnExpand->trigger();
  EXPECT_TRUE(tree->NodeExpanded(root));
  EXPECT_TRUE(tree->NodeExpanded(NodeOf(tree, 2)));
  w.BtnCollaps->trigger();
  EXPECT_FALSE(tree->NodeExpanded(root));
  // The cursor follows the data set into a collapsed branch: its parents open.
  ASSERT_TRUE(w.GetDataSet()->Locate(QStringLiteral("Code"), Variant(4), TLocateOptions(0)));
  // The branch was collapsed just above, so reaching node 4 means that both 1 and 2 had to open.
  EXPECT_EQ(tree->FocusedNode(), NodeOf(tree, 4));
  EXPECT_TRUE(tree->NodeExpanded(NodeOf(tree, 2)));
  // And the data set follows the tree's cursor.
  tree->FocusNode(NodeOf(tree, 3));
  EXPECT_EQ(Code(w.GetDataSet()), 3);
  EXPECT_TRUE(DbErrors.isEmpty());
}

TEST_F(TreeDb, DeletesSelectedNodesByOneInListAndTheCurrentRowByEquality) {
  TNodeList w;
  w.show();
  QApplication::processEvents();
  TAmbdxDBTreeList* tree = w.Tree;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  amb::test::ScriptedPrompter prompter;
  struct TRow {
    const char* Name;
    std::vector<int> Selected;
    int Current;
    const char* Condition;
    QStringList Left;
  };
  // The second row works on what the first left, so their order matters: 1, 3, 4, 6, 8 without 8.
  // The keys are selected as 5, 2, 7 but the condition lists them in ascending order. Row 4 stays
  // although its parent 2 is deleted.
  const TRow rows[] = {
      {"three selected nodes", {5, 2, 7}, 3, "WHERE Code IN (2,5,7)", {"1", "3", "4", "6", "8"}},
      {"no selection: the current row", {}, 8, "WHERE Code = 8", {"1", "3", "4", "6"}},
  };
  for (const TRow& r : rows) {
    tree->ClearNodeSelection();
    // In the first case the current row 3 is not among the selected and must survive: a selection
    // takes the place of the current row.
    ASSERT_TRUE(w.GetDataSet()->Locate(QStringLiteral("Code"), Variant(r.Current), TLocateOptions(0)));
    for (int key : r.Selected) tree->SelectNode(NodeOf(tree, key), true);
    prompter.Clear();
    prompter.AnswerYes();
    EXPECT_TRUE(w.DeleteMarkedRows(&q)) << r.Name;
    ASSERT_EQ(prompter.Asked().size(), 1) << r.Name;
    // With nothing selected the current row counts as one, hence the lower limit of 1.
    EXPECT_EQ(prompter.Asked()[0].Text,
              QStringLiteral("Отмечено записей: %1.\rУдалить их все?").arg(std::max<int>(int(r.Selected.size()), 1)))
        << r.Name;
    EXPECT_EQ(q.SQL().Text(), QStringLiteral("DELETE FROM GtTree\n") + QString::fromLatin1(r.Condition)) << r.Name;
    // The data set has not been read again yet, so in the second case it still stands on row 8,
    // which is already gone from the table.
    EXPECT_EQ(Code(w.GetDataSet()), r.Current) << r.Name;
    QStringList left;
    for (const QStringList& row : Admin->Rows(QStringLiteral("SELECT Code FROM GtTree ORDER BY Code"))) left << row[0];
    EXPECT_EQ(left, r.Left) << r.Name;
    // Brings the nodes in line with the table before the next case selects by key.
    w.Reopen();
  }
  EXPECT_TRUE(DbErrors.isEmpty());
}

TEST_F(TreeDb, SelectionMenuInvertsAndDoubleClickExpandsAParent) {
  TNodeList w;
  gridtest::ShowActive(&w);
  w.SetActions(MakeActionSet({actAdd, actChange, actDelete, actView}));
  TAmbdxDBTreeList* tree = w.Tree;
  tree->setFocus();
  tree->SelectNode(NodeOf(tree, 2), true);
  tree->SelectNode(NodeOf(tree, 5), true);
  w.nInvertSel->trigger();
  // Two of eight were selected, so inverting leaves the other six.
  EXPECT_EQ(tree->SelectedNodeCount(), 6);
  EXPECT_FALSE(tree->NodeSelected(NodeOf(tree, 2)));
  EXPECT_TRUE(tree->NodeSelected(NodeOf(tree, 1)));
  w.nSelAll->trigger();
  EXPECT_EQ(tree->SelectedNodeCount(), 8);
  w.NUnSelAll->trigger();
  EXPECT_EQ(tree->SelectedNodeCount(), 0);

  // A double click on a collapsed parent opens it and runs no action.
  w.BtnCollaps->trigger();
  tree->FocusNode(NodeOf(tree, 1));
  // visualRect gives viewport coordinates, which is why the click is sent to the viewport. It is
  // taken after the collapse, since that moves the lines.
  const QRect cell = tree->visualRect(tree->TreeModel()->IndexOf(tree->TreeModel()->NodeAt(NodeOf(tree, 1)), 0));
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  EXPECT_TRUE(tree->NodeExpanded(NodeOf(tree, 1)));
  EXPECT_TRUE(w.Performed.isEmpty());
  // On a leaf the double click is the list's action.
  tree->FocusNode(NodeOf(tree, 3));
  const QRect leaf = tree->visualRect(tree->TreeModel()->IndexOf(tree->TreeModel()->NodeAt(NodeOf(tree, 3)), 0));
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, leaf.center());
  // A single entry also proves that the double click on the parent added nothing.
  EXPECT_EQ(w.Performed, QList<int>{actChange});
  EXPECT_FALSE(tree->NodeExpanded(NodeOf(tree, 3)));
}

TEST_F(TreeDb, ViewSwitchesAndTheColumnPopup) {
  TNodeList w;
  gridtest::ShowActive(&w);
  TAmbdxDBTreeList* tree = w.Tree;
  // The tree's popup holds the column commands only.
  EXPECT_EQ(w.PopupMenu->actions(), (QList<QAction*>{w.nDelCol, w.nAllCol, w.nColsSet}));
  EXPECT_FALSE(w.nFind1->menuAction()->isVisible());
  EXPECT_FALSE(w.nPrints->menuAction()->isVisible());
  EXPECT_EQ(w.nSelAll->text(), QStringLiteral("Отметить все"));
  struct TSwitch {
    QAction* Item;
    std::function<bool()> Value;
  };
  // Each menu item is paired with the tree property it switches, so that the check mark and the
  // property can be compared together.
  const TSwitch switches[] = {
      {w.nGridLines, [tree] { return tree->ShowGrid(); }},
      {w.nRoot, [tree] { return tree->ShowRoot(); }},
      {w.nTreeLines, [tree] { return tree->ShowTreeLines(); }},
      {w.nAutoSize, [tree] { return tree->AutoWidth(); }},
      {w.nWideCursor, [tree] { return tree->RowSelect(); }},
  };
  for (const TSwitch& s : switches) {
    // The starting value is read, not assumed; the test only requires that a trigger reverses it.
    const bool before = s.Value();
    EXPECT_EQ(s.Item->isChecked(), before) << s.Item->text().toStdString();
    s.Item->trigger();
    EXPECT_EQ(s.Value(), !before) << s.Item->text().toStdString();
    EXPECT_EQ(s.Item->isChecked(), !before) << s.Item->text().toStdString();
    // Puts the property back, so that the next switch meets the tree unchanged.
    s.Item->trigger();
  }
  // "Видеть все столбцы" shows exactly the columns of the column list.
  tree->Columns(1)->SetVisible(false);
  w.nAllCol->trigger();
  EXPECT_TRUE(tree->Columns(1)->Visible());
  // F2 opens the filter when there is one, else the sort; Ctrl+F2 the sort.
  w.Actions.set(actFilter);
  w.Actions.set(actSort);
  EXPECT_EQ(w.KeyToAction(Qt::Key_F2, Qt::NoModifier), actFilter);
  EXPECT_EQ(w.KeyToAction(Qt::Key_F2, Qt::ControlModifier), actSort);
  EXPECT_EQ(w.KeyToAction(Qt::Key_Insert, Qt::NoModifier), actAdd);
}

TEST_F(TreeDb, TextOutputAndLayoutRoundTrip) {
  QString saved;
  {
    TNodeList w;
    // Set before the window is shown, so that a stored layout can be applied as it opens; the
    // second window does the same.
    w.SetStoreColumns(true);
    w.show();
    QApplication::processEvents();
    TAmbdxDBTreeList* tree = w.Tree;
    tree->SelectNode(NodeOf(tree, 4), true);
    // True limits the text to selected nodes: a heading and one line. Empty parts are skipped
    // because the text ends with a line break.
    const QStringList lines = tree->NodesText(true).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Наименование\tСумма\tКод"));
    // Only both ends of the line are compared. The amount is shown with two decimals and a comma,
    // although the column holds four.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Склад\t25,00")) && lines[1].endsWith(QStringLiteral("\t4"))) << lines[1].toStdString();
    // One heading and eight nodes, each ended by CRLF.
    EXPECT_EQ(tree->NodesText(false).count(QStringLiteral("\r\n")), 9);
    // With automatic width on, the columns would be fitted to the window and the 111 set below
    // might not last.
    tree->SetAutoWidth(false);
    // Columns are numbered by position, so this move shifts the others: Код, Наименование, Сумма.
    // The next two lines therefore set the width of Наименование and hide Сумма.
    tree->Columns(2)->SetIndex(0);
    tree->Columns(1)->SetWidth(111);
    tree->Columns(2)->SetVisible(false);
    amb::test::ScriptedPrompter prompter;
    // Queued before the save command, which asks for a file name.
    prompter.AnswerFile(Settings.Dir.path() + QStringLiteral("/tree.txt"));
    w.nSaveAsTxt->trigger();
    QFile file(Settings.Dir.path() + QStringLiteral("/tree.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("Склад")));
    // Ends the first window while its changed columns are still there; the layout has to be stored
    // by the time the second one opens.
    w.close();
  }
  TNodeList w;
  w.SetStoreColumns(true);
  w.show();
  QApplication::processEvents();
  TAmbdxDBTreeList* tree = w.Tree;
  EXPECT_EQ(tree->Columns(0)->FieldName(), QStringLiteral("Code"));
  EXPECT_EQ(tree->Columns(1)->Width(), 111);
  EXPECT_FALSE(tree->Columns(2)->Visible());
}

// The column set-up page on a tree window lists the window's own tree columns and moves,
// hides and resizes them in place.
TEST_F(TreeDb, ColumnSetUpWorksOnTheTreeColumns) {
  TNodeList w;
  w.show();
  QApplication::processEvents();
  TAmbdxDBTreeList* tree = w.Tree;
  // A column the column list does not name is not the window's own.
  TTreeListColumn* extra = tree->CreateColumn();
  extra->SetFieldName(QStringLiteral("Parent"));
  TGridColsSet page;
  page.SetListWindow(&w);
  TMTable* t = page.MTable;
  // Three rows, not four: the extra column is left out.
  ASSERT_EQ(t->RowCount(), 3);
  t->SetCurrentRow(2);
  EXPECT_EQ(t->FieldByName(QStringLiteral("FName"))->AsString(), QStringLiteral("Code"));
  // Moves the current row up by two, from position 2 to 0, and the tree column goes with it. The
  // order becomes Code, Name, Amount, so row 1 below is Name.
  page.MoveRow(-2, true);
  EXPECT_EQ(tree->Columns(0)->FieldName(), QStringLiteral("Code"));
  t->SetCurrentRow(1);
  t->Edit();
  t->FieldByName(QStringLiteral("ColWidth"))->SetAsInteger(150);
  // The width is checked on the tree after Post, which completes the edit of the page's row.
  t->Post();
  EXPECT_EQ(tree->FindColumnByFieldName(QStringLiteral("Name"))->Width(), 150);
  // Acts on the same row as the width, so Name is the column that gets hidden.
  page.ToggleMark(t->FieldByName(QStringLiteral("Mark")));
  EXPECT_FALSE(tree->FindColumnByFieldName(QStringLiteral("Name"))->Visible());
  EXPECT_TRUE(extra->Visible());
  tree->DestroyColumns();
}

TEST_F(TreeDb, ButtonPanelSubTypeAndPrintSection) {
  // With this global on, the window shows its button panel in place of the separate select and
  // exit buttons. GetSelectButton and GetExitButton then return the panel's own, so callers need
  // not know which pair is in use.
  GlbGridButtonPanel = true;
  TNodeList w;
  w.SetActions(MakeActionSet({actSelect, actChange}));
  w.show();
  QApplication::processEvents();
  EXPECT_TRUE(w.PanelBtn->isVisible());
  EXPECT_FALSE(w.BtnSelect->isVisible());
  EXPECT_FALSE(w.BtnExit->isVisible());
  EXPECT_EQ(w.GetSelectButton(), static_cast<QObject*>(w.BtnSelectPan));
  EXPECT_EQ(w.GetExitButton(), static_cast<QObject*>(w.BtnExitPan));
  QString section;
  w.GetPrintSection(section);
  EXPECT_EQ(section, QStringLiteral("PP_NodeList"));
  // The sub-type is passed on to the tree and appended to both the print section and the settings
  // name, so lists of one class but different sub-types keep their settings apart.
  w.SetSubType(QStringLiteral("Год"));
  EXPECT_EQ(w.Tree->SubType(), QStringLiteral("Год"));
  w.GetPrintSection(section);
  EXPECT_EQ(section, QStringLiteral("PP_NodeList_Год"));
  QString settings;
  w.GetSettingsName(settings);
  EXPECT_TRUE(settings.endsWith(QStringLiteral("_Год")));
}

// Both styled controls take the style's grid font when switched on and keep theirs when off.
TEST(AmbDX, UserStyleFollowsTheGridFont) {
  // The style object is shared, so its font is kept here and put back in each pass of the loop.
  TFont saved = CommonStyle->GridFont.Font();
  TAmbdxDBTreeList tree;
  TAmbdxDBGrid grid;
  const std::vector<std::pair<const char*, std::function<void(bool)>>> controls = {
      {"tree", [&](bool v) { tree.SetUserStyle(v); }}, {"grid", [&](bool v) { grid.SetUserStyle(v); }}};
  // Matched to controls by index, so both lists must keep the same order.
  const std::vector<QWidget*> widgets = {&tree, &grid};
  TFont styled = saved;
  styled.Name = QStringLiteral("DejaVu Serif");
  styled.SetSize(13);
  for (size_t i = 0; i < controls.size(); ++i) {
    controls[i].second(true);
    CommonStyle->GridFont.SetFont(styled);
    EXPECT_EQ(widgets[i]->font().family(), QStringLiteral("DejaVu Serif")) << controls[i].first;
    controls[i].second(false);
    // Does two jobs: it restores the shared font, and it shows that a control with the style
    // switched off ignores the change and keeps DejaVu Serif.
    CommonStyle->GridFont.SetFont(saved);
    EXPECT_EQ(widgets[i]->font().family(), QStringLiteral("DejaVu Serif")) << controls[i].first;
  }
  tree.SetSubType(QStringLiteral("A"));
  // The names differ only in case, so this counts as no change and the first spelling stays.
  tree.SetSubType(QStringLiteral("a"));
  EXPECT_EQ(tree.SubType(), QStringLiteral("A"));
}

// In-place editing writes the field of the node's row; with it the window leaves Enter and
// Insert to the tree.
TEST(AmbDX, InplaceEditingWritesTheNodesField) {
  gridtest::TTable table(gridtest::TTable::Rows(3));
  TAmbdxDBTreeList tree;
  tree.SetKeyField(QStringLiteral("Id"));
  tree.SetParentField(QStringLiteral("Code"));
  tree.SetDataSource(&table.S);
  tree.CreateColumn()->SetFieldName(QStringLiteral("Name"));
  TAmbDBTreeModel* m = tree.TreeModel();
  // Node 1 is the second row, while the table is expected to start elsewhere, so the write has to
  // move the data set to it.
  const QModelIndex second = m->IndexOf(m->NodeAt(1), 0);
  EXPECT_FALSE(m->flags(second) & Qt::ItemIsEditable);
  tree.SetInplaceEditing(true);
  EXPECT_TRUE(m->flags(second) & Qt::ItemIsEditable);
  EXPECT_TRUE(m->setData(second, QStringLiteral("Правка")));
  // The write moves to the node's row and puts the table in edit state but does not post; that is
  // left to the caller, as done below.
  EXPECT_EQ(table.T.State(), dsEdit);
  EXPECT_EQ(table.T.CurrentRow(), 1);
  table.T.Post();
  EXPECT_EQ(tree.NodeText(1, 0), QStringLiteral("Правка"));
  tree.SetDataSource(nullptr);
}

TEST_F(TreeDb, InplaceEditingLeavesEnterAndInsertToTheTree) {
  TNodeList w;
  w.show();
  QApplication::processEvents();
  w.SetActions(MakeActionSet({actAdd, actChange, actCopy}));
  EXPECT_EQ(w.KeyToAction(Qt::Key_Insert, Qt::ControlModifier), actCopy);
  // In-place editing is switched on for both the window and its tree before the keys are tried
  // again.
  w.GridEdit = true;
  w.Tree->SetInplaceEditing(true);
  // Zero means no window action, so the key is left to the tree. Ctrl+Insert, a copy before, is
  // given up too, while Ctrl+Enter still leads to the change action.
  EXPECT_EQ(w.KeyToAction(Qt::Key_Return, Qt::NoModifier), 0);
  EXPECT_EQ(w.KeyToAction(Qt::Key_Insert, Qt::NoModifier), 0);
  EXPECT_EQ(w.KeyToAction(Qt::Key_Insert, Qt::ControlModifier), 0);
  EXPECT_EQ(w.KeyToAction(Qt::Key_Return, Qt::ControlModifier), actChange);
}

TEST_F(TreeDb, ScreenOfATreeWindow) {
  TNodeList w;
  w.resize(720, 380);
  gridtest::ShowActive(&w);
  w.BtnExpand->trigger();
  w.Tree->SelectNode(NodeOf(w.Tree, 3), true);
  // The cursor goes to row 2 while row 3 is the selected one, so the picture shows the two states
  // on different lines.
  ASSERT_TRUE(w.GetDataSet()->Locate(QStringLiteral("Code"), Variant(2), TLocateOptions(0)));
  w.Tree->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&w, amb::test::screensFolder() + QStringLiteral("/tree-window.png")));
}

}  // namespace

#include "TreeTools_test.moc"
