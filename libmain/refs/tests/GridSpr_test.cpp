// The reference windows on the test cluster: a group reference's list with its zoom and its
// tree panel, rows moved between groups, and the edit window's add, copy and deletion by the
// del column.
#include "AmbDBGrid.h"
#include "AmbFormList.h"
#include "AmbSplitter.h"
#include "DBFlt.h"
#include "FldEdit.h"
#include "FltFlags.h"
#include "FormRef.h"
#include "GridOptions.h"
#include "GridSpr.h"
#include "GridTreePath.h"
#include "GuiTest.h"
#include "Prompter.h"
#include "RefTestSupport.h"
#include "ScriptedPrompter.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using reftest::U;

namespace {

// A group reference on the table grw_t with the tree panel beside its list.
class TWinGrpRef : public TGrpRefClass {
public:
  TWinGrpRef(TRefListClass* List, const QString& TableName, const QString& Caption)
      : TGrpRefClass(List, TableName, Caption) {
    TreePanelClass = &TGridTreePath::staticMetaObject;
  }
  std::unique_ptr<TTableRec> CreateRecord() override {
    return CreateTableRec(GetDatabaseName(), QStringLiteral("grw_t"), QStringLiteral("code"), QStringLiteral("code"));
  }
  void DefineFields() override {
    TGrpRefClass::DefineFields();
    for (const QString& role : {RefRoleShifr, RefRoleName, RefRoleDel}) MapField(role, role);
    SetAlias(QStringLiteral("g"));
  }
};

constexpr int kWinRef = 9331;  // 9311 is the filter tests' reference over grp_t

void Key(QWidget* W, int K, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, K, Mods);
  QApplication::sendEvent(W, &press);
  QKeyEvent release(QEvent::KeyRelease, K, Mods);
  QApplication::sendEvent(W, &release);
}

class GridSprDb : public reftest::RefDbTest {
protected:
  void SetUp() override {
    RefDbTest::SetUp();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallRefWindowHooks();
    // "_" and "%" in group codes: A_ and 1% must never take in AB's or 12's rows.
    Admin->Exec(QStringLiteral(
        "CREATE TABLE grw_t (code INTEGER NOT NULL PRIMARY KEY, shifr VARCHAR(10), name VARCHAR(100), del SMALLINT,"
        " path VARCHAR(255) COLLATE \"C\", flggrp VARCHAR(1));"
        "INSERT INTO grw_t (code, shifr, name, del, path, flggrp) VALUES"
        " (1, 'A_', 'Материалы', 0, '\\', '*'), (2, 'AB', 'Оборудование', 0, '\\', '*'),"
        " (3, '1%', 'Топливо', 0, '\\', '*'), (4, 'B', 'Стройматериалы', 0, '\\A_\\', '*'),"
        " (5, 'x1', 'Цемент М400', 0, '\\A_\\', ' '), (6, 'x2', 'Кирпич красный', 0, '\\A_\\B\\', ' '),"
        " (7, 'x3', 'Песок речной', 1, '\\A_\\B\\', ' '), (8, 'y1', 'Станок токарный', 0, '\\AB\\', ' '),"
        " (9, 'z1', 'Бензин АИ-92', 0, '\\1%\\', ' '), (10, 'r1', 'Гвозди 100 мм', 0, '\\', ' '),"
        " (11, 'B', 'Запчасти', 0, '\\AB\\', '*'), (12, '12', 'Смазочные материалы', 0, '\\', '*'),"
        " (13, 'w1', 'Масло моторное', 0, '\\12\\', ' '), (14, 'x4', 'Щебень', 0, '\\A_\\', ' ');"
        "CREATE TABLE grw_use (id INTEGER, ref INTEGER);"));
    reftest::EnsureRegistered(kWinRef, QStringLiteral("grw_t"), U("Материалы и группы"), RefClassOf<TWinGrpRef>());
    FQuickSearch = GlbGridQuickSearch;
    GlbGridQuickSearch = false;
  }
  void TearDown() override {
    GlbGridQuickSearch = FQuickSearch;
    RefDialogHooks::RunSelectIndex = nullptr;
    RefDialogHooks::RunEditWindow = nullptr;
    RefDbTest::TearDown();
  }
  bool FQuickSearch = true;
  TCustomRef* WinRef() { return Ref(kWinRef); }
  // A shown list window on the reference, zoom filter as given.
  std::unique_ptr<TGridSpr> Open(bool Zoomed) {
    TCustomRef* ref = WinRef();
    ref->SetFlgZoom(Zoomed);
    ref->ShowTree = false;
    ref->BasePath = ref->GetRootPath();
    auto w = std::make_unique<TGridSpr>();
    w->SetRef(ref);
    w->resize(900, 520);
    w->show();
    return w;
  }
  static QList<int> Codes(TGridSpr& W) {
    QList<int> codes;
    TDataSet* ds = W.GetDataSet();
    const TBookmark at = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next()) codes << ds->FieldByName(QStringLiteral("code"))->AsInteger();
    ds->GotoBookmark(at);
    std::sort(codes.begin(), codes.end());
    return codes;
  }
  static void Locate(TGridSpr& W, int Code) {
    ASSERT_TRUE(W.GetDataSet()->Locate(QStringLiteral("code"), Variant(Code), 0)) << Code;
  }
  QString PathOf(int Code) { return Admin->Scalar(QStringLiteral("SELECT path FROM grw_t WHERE code = %1").arg(Code)); }
  QString DelOf(int Code) {
    return Admin->Scalar(QStringLiteral("SELECT COALESCE(del, 0) FROM grw_t WHERE code = %1").arg(Code));
  }
  QStringList Deletes() const {
    QStringList found;
    for (const QString& s : Statements)
      if (s.trimmed().startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive)) found << s;
    return found;
  }
  // Runs Action on the list as its command does; the edit window it opens gets Fill, then OK.
  // True when the window closed with OK.
  template <class Fill>
  bool EditAndSave(TGridSpr& W, int Action, Fill&& Body, bool Ok = true) {
    bool seen = false, saved = false;
    amb::test::onModal([&](QWidget* Window) {
      auto* edit = qobject_cast<TFormRef*>(Window);
      if (!edit) {
        ADD_FAILURE() << "no reference edit window";
        Window->close();
        return;
      }
      seen = true;
      Body(*edit);
      if (Ok) edit->BtnOk->click();
      saved = Ok && !edit->isVisible();
      if (edit->isVisible()) edit->BtnCancel->click();
    });
    W.PerformAction(Action, true);
    EXPECT_TRUE(seen) << "action " << Action;
    return saved;
  }
};

}  // namespace

// The list is built from the reference: its rows by the path filter, live rows only, and the
// zoom into and out of groups by keys and buttons with the group's name on top.
TEST_F(GridSprDb, BrowseAndZoom) {
  auto w = Open(false);
  EXPECT_EQ(w->windowTitle(), U("Материалы и группы"));
  EXPECT_TRUE(w->PGridTop->isVisible());
  EXPECT_EQ(w->EGrpCaption->text(), U("Материалы и группы"));
  EXPECT_FALSE(w->BtnZoomOut->isEnabled()) << "the root has no parent";
  EXPECT_EQ(Codes(*w), (QList<int>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14})) << "row 7 is marked deleted";
  ASSERT_NE(w->FltDel, nullptr);
  ASSERT_NE(w->FltZoomed, nullptr);
  EXPECT_EQ(w->NMarkUnused, nullptr) << "no destroy right: no usage items";
  EXPECT_EQ(w->LocateField, QStringLiteral("FullPath"));
  EXPECT_EQ(w->DBFlt()->Title, U("Материалы и группы (Фильтр)"));
  const QString sql = w->qSelect->SQL().Text();
  EXPECT_TRUE(sql.contains(QStringLiteral("g.path||g.shifr FullPath"))) << sql.toStdString();
  EXPECT_TRUE(sql.contains(QStringLiteral("ORDER BY FullPath"))) << sql.toStdString();

  Key(w->Grid, Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(w->CurrentPath(), QStringLiteral("\\")) << "Ctrl+PgUp at the root does nothing";

  // A plain row of a subgroup, zoom off: Ctrl+PgDn moves to the row's own group.
  Locate(*w, 6);
  Key(w->Grid, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(w->CurrentPath(), QStringLiteral("\\A_\\B\\"));
  EXPECT_EQ(w->EGrpCaption->text(), U("Стройматериалы"));
  EXPECT_EQ(w->GroupKey().ToInt(), 4);
  EXPECT_EQ(Codes(*w), (QList<int>{6}));
  EXPECT_EQ(w->CurrentKey().ToInt(), 6);
  EXPECT_TRUE(w->BtnZoomOut->isEnabled());

  // Out again: the list stands on the group it came from.
  Key(w->Grid, Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(w->CurrentPath(), QStringLiteral("\\A_\\"));
  EXPECT_EQ(w->CurrentKey().ToInt(), 4);
  EXPECT_EQ(Codes(*w), (QList<int>{4, 5, 6, 14})) << "zoom off: the whole subtree";
  w->BtnZoomOut->click();
  EXPECT_EQ(w->CurrentPath(), QStringLiteral("\\"));
  EXPECT_EQ(w->CurrentKey().ToInt(), 1);

  // Enter on a group row opens it; the paths are literal ("_" matches no "B").
  Locate(*w, 1);
  Key(w->Grid, Qt::Key_Return);
  EXPECT_EQ(w->CurrentPath(), QStringLiteral("\\A_\\"));
  EXPECT_FALSE(Codes(*w).contains(8)) << "AB's rows stay out of A_";
  EXPECT_TRUE(DbErrors.isEmpty()) << DbErrors.join(QLatin1Char('\n')).toStdString();
}

// With the zoom filter on only the direct members are listed; the full view brings the row
// marked deleted back.
TEST_F(GridSprDb, ZoomedListAndFullView) {
  auto w = Open(true);
  EXPECT_EQ(Codes(*w), (QList<int>{1, 2, 3, 10, 12}));
  Locate(*w, 1);
  w->ZoomIntoRow();
  EXPECT_EQ(Codes(*w), (QList<int>{4, 5, 14}));
  Locate(*w, 4);
  w->GridDblClick();
  EXPECT_EQ(w->CurrentPath(), QStringLiteral("\\A_\\B\\"));
  EXPECT_EQ(Codes(*w), (QList<int>{6}));
  w->SetFull(true);
  w->Reopen();
  EXPECT_TRUE(w->GetFull());
  EXPECT_EQ(Codes(*w), (QList<int>{6, 7}));
  EXPECT_TRUE(DbErrors.isEmpty()) << DbErrors.join(QLatin1Char('\n')).toStdString();
}

// A row stored without a path stands at the root, in the full list and the zoomed one, and in
// no group.
TEST_F(GridSprDb, RowsWithoutPathStandAtTheRoot) {
  Admin->Exec(QStringLiteral("INSERT INTO grw_t (code, shifr, name, del, path, flggrp) VALUES"
                             " (20, 'n1', 'Без пути', 0, NULL, '0'), (21, 'n2', 'Пустой путь', 0, '', ' ')"));
  for (const bool zoomed : {false, true}) {
    auto w = Open(zoomed);
    const QList<int> codes = Codes(*w);
    EXPECT_TRUE(codes.contains(20) && codes.contains(21)) << "zoomed " << zoomed;
    Locate(*w, 1);
    w->ZoomIntoRow();
    EXPECT_FALSE(Codes(*w).contains(20) || Codes(*w).contains(21)) << "zoomed " << zoomed;
  }
  EXPECT_TRUE(DbErrors.isEmpty()) << DbErrors.join(QLatin1Char('\n')).toStdString();
}

// The tree beside the list: groups under their parents, a click moves the list, rows dragged
// onto a group move into it; a group never moves into its own subgroup nor beside a subgroup
// with its code.
TEST_F(GridSprDb, TreePanelClickAndDrop) {
  auto w = Open(true);
  WinRef()->SetAccessLevel(5);
  w->ShowTreePanel();
  ASSERT_TRUE(w->TreeGrid);
  TGridTreeGrp* tree = w->TreeGrid;
  EXPECT_TRUE(tree->isVisible());
  EXPECT_EQ(tree->Grid->NodeCount(), 7) << "the root and six groups";
  const auto node = [&](int Key) {
    TGridCustomTreeNode* n = tree->FindNode(Variant(Key));
    EXPECT_NE(n, nullptr) << Key;
    return n;
  };
  EXPECT_EQ(node(4)->parent(), node(1));
  EXPECT_EQ(node(11)->parent(), node(2));
  EXPECT_EQ(node(1)->text(0), U("(A_) Материалы"));
  EXPECT_EQ(static_cast<TGridPathTreeNode*>(node(4))->FullPath, QStringLiteral("\\A_\\B\\"));
  EXPECT_TRUE(w->CanUseTree());

  tree->NodeClick(node(2));
  EXPECT_EQ(w->CurrentPath(), QStringLiteral("\\AB\\"));
  EXPECT_EQ(Codes(*w), (QList<int>{8, 11}));

  // A plain row dropped on a group moves there and leaves the listed group.
  Locate(*w, 8);
  tree->DropOnNode(w->Grid, node(12));
  EXPECT_EQ(PathOf(8), QStringLiteral("\\12\\"));
  EXPECT_EQ(Codes(*w), (QList<int>{11}));

  struct Refusal {
    const char* Path;
    int Row;
    int Target;
    const char* Message;
  };
  const Refusal refusals[] = {
      {"\\", 1, 4, "Нельзя переместить группу в свою подгруппу!"},
      {"\\", 1, 1, "Та же группа"},
      {"\\A_\\", 4, 2, "Есть подгруппа с шифром: B!"},
  };
  for (const Refusal& r : refusals) {
    w->SetCurrentPath(QString::fromUtf8(r.Path));
    w->Reopen();
    Locate(*w, r.Row);
    const QString paths = Admin->Scalar(QStringLiteral("SELECT string_agg(code || path, ',' ORDER BY code) FROM grw_t"));
    try {
      tree->DropOnNode(w->Grid, node(r.Target));
      ADD_FAILURE() << r.Message;
    } catch (const EAmbError& e) {
      EXPECT_EQ(e.Message(), U(r.Message));
    }
    EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT string_agg(code || path, ',' ORDER BY code) FROM grw_t")), paths)
        << r.Message;
  }
  // With the zoom off the root lists A_'s row: dropping it on its own group changes nothing.
  w->SetCurrentPath(QStringLiteral("\\"));
  w->FltZoomed->SetIsOn(false);
  w->Reopen();
  Locate(*w, 5);
  try {
    tree->DropOnNode(w->Grid, node(1));
    ADD_FAILURE() << "already there";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Уже в группе"));
  }
  // Through the drop handler the refusal is shown, not raised.
  Locate(*w, 1);
  node(1)->setExpanded(true);
  QApplication::processEvents();
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    tree->GridDragDrop(w->Grid, tree->Grid->visualItemRect(node(4)).center());
    EXPECT_EQ(prompter.Texts(), QStringList{U("Нельзя переместить группу в свою подгруппу!")});
  }
  bool accept = false;
  tree->GridDragOver(w->Grid, QPoint(), accept);
  EXPECT_TRUE(accept);
  tree->GridDragOver(w->EGrpCaption, QPoint(), accept);
  EXPECT_FALSE(accept) << "only rows of its own list";
  EXPECT_TRUE(DbErrors.isEmpty()) << DbErrors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(Deletes().isEmpty());
}

// The tree hides deleted groups exactly when the list hides deleted rows; a group whose parent
// is hidden hangs under the root.
TEST_F(GridSprDb, TreeFollowsTheDeletionFilter) {
  Admin->Exec(QStringLiteral("UPDATE grw_t SET del = 1 WHERE code = 1"));
  auto w = Open(true);
  w->ShowTreePanel();
  TGridTreeGrp* tree = w->TreeGrid;
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->FindNode(Variant(1)), nullptr);
  ASSERT_NE(tree->FindNode(Variant(4)), nullptr);
  EXPECT_EQ(tree->FindNode(Variant(4))->parent(), tree->Grid->Nodes(0)) << "its parent is hidden";
  w->SetFull(true);
  w->RefreshTree();
  ASSERT_NE(tree->FindNode(Variant(1)), nullptr);
  EXPECT_TRUE(tree->FindNode(Variant(1))->Deleted);
  EXPECT_EQ(tree->FindNode(Variant(4))->parent(), tree->FindNode(Variant(1)));
  EXPECT_TRUE(DbErrors.isEmpty()) << DbErrors.join(QLatin1Char('\n')).toStdString();
}

// A list with its tree open inside a main window goes down with it when the program ends.
TEST_F(GridSprDb, TreeListDiesWithItsMainWindow) {
  auto main = std::make_unique<QMainWindow>();
  auto* area = new QMdiArea(main.get());
  main->setCentralWidget(area);
  main->resize(1000, 600);
  main->show();
  std::unique_ptr<TGridSpr> w = Open(true);
  QMdiSubWindow* sub = area->addSubWindow(w.get());
  sub->show();
  w->ShowTreePanel();
  ASSERT_NE(w->TreeGrid, nullptr);
  w->TreeGrid->Grid->setFocus();
  QApplication::processEvents();
  QPointer<TGridSpr> list(w.release());
  main.reset();
  EXPECT_TRUE(list.isNull());
}

// Moving a group rewrites its members' paths at any depth, and only theirs: "_" and "%" in
// the moved group's code are no wildcards, and both rewrites run in one transaction.
TEST_F(GridSprDb, MoveGroupWithWildcardCodes) {
  auto w = Open(true);
  WinRef()->SetAccessLevel(5);
  w->ShowTreePanel();
  TGridTreeGrp* tree = w->TreeGrid;
  ASSERT_NE(tree, nullptr);
  const QString before = Admin->Scalar(QStringLiteral(
      "SELECT string_agg(code || path, ',' ORDER BY code) FROM grw_t WHERE code IN (2, 8, 11, 12, 13)"));

  // A_ into 12: its members follow, AB's rows (which "\A_\%" would match) stay.
  Locate(*w, 1);
  const int before1 = Statements.size();
  tree->DropOnNode(w->Grid, tree->FindNode(Variant(12)));
  EXPECT_EQ(PathOf(1), QStringLiteral("\\12\\"));
  EXPECT_EQ(PathOf(4), QStringLiteral("\\12\\A_\\"));
  EXPECT_EQ(PathOf(5), QStringLiteral("\\12\\A_\\"));
  EXPECT_EQ(PathOf(6), QStringLiteral("\\12\\A_\\B\\"));
  EXPECT_EQ(PathOf(7), QStringLiteral("\\12\\A_\\B\\"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral(
                "SELECT string_agg(code || path, ',' ORDER BY code) FROM grw_t WHERE code IN (2, 8, 11, 12, 13)")),
            before);
  const QStringList run = Statements.mid(before1);
  EXPECT_TRUE(run.contains(QStringLiteral("BEGIN"))) << run.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(run.contains(QStringLiteral("COMMIT")));
  // The tree follows the moved group.
  EXPECT_EQ(tree->FindNode(Variant(1))->parent(), tree->FindNode(Variant(12)));

  // 1% into AB: 12's rows (which "\1%\%" would match) stay.
  w->Reopen();
  Locate(*w, 3);
  tree->DropOnNode(w->Grid, tree->FindNode(Variant(2)));
  EXPECT_EQ(PathOf(3), QStringLiteral("\\AB\\"));
  EXPECT_EQ(PathOf(9), QStringLiteral("\\AB\\1%\\"));
  EXPECT_EQ(PathOf(13), QStringLiteral("\\12\\"));
  EXPECT_EQ(PathOf(5), QStringLiteral("\\12\\A_\\"));
  EXPECT_TRUE(DbErrors.isEmpty()) << DbErrors.join(QLatin1Char('\n')).toStdString();
}

// A failing second rewrite leaves the first undone.
TEST_F(GridSprDb, MoveGroupIsAllOrNothing) {
  Admin->Exec(QStringLiteral(
      "CREATE FUNCTION grw_guard() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
      " IF NEW.code = 6 THEN RAISE EXCEPTION 'запрет'; END IF; RETURN NEW; END $$;"
      "CREATE TRIGGER grw_guard BEFORE UPDATE ON grw_t FOR EACH ROW EXECUTE FUNCTION grw_guard();"));
  auto w = Open(true);
  w->ShowTreePanel();
  TGridTreeGrp* tree = w->TreeGrid;
  ASSERT_NE(tree, nullptr);
  Locate(*w, 1);
  EXPECT_ANY_THROW(tree->DropOnNode(w->Grid, tree->FindNode(Variant(12))));
  EXPECT_EQ(PathOf(1), QStringLiteral("\\"));
  EXPECT_EQ(PathOf(5), QStringLiteral("\\A_\\"));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM grw_t WHERE path LIKE '\\\\12%'")), QStringLiteral("1"))
      << "only 13 lives below 12";
}

// The edit window: a new row in the current group, the duplicate check ignoring case, "\" in
// a group code refused, and a copy stored as a new live row.
TEST_F(GridSprDb, AddAndCopy) {
  auto w = Open(true);
  Locate(*w, 1);
  w->ZoomIntoRow();
  ASSERT_EQ(w->CurrentPath(), QStringLiteral("\\A_\\"));

  EXPECT_TRUE(EditAndSave(*w, actAdd, [](TFormRef& e) {
    EXPECT_TRUE(e.pShifr->isVisible());
    EXPECT_TRUE(e.eFlgGrp->isVisible());
    EXPECT_EQ(e.lShifr->text(), U("Шифр"));
    EXPECT_EQ(e.lName->text(), U("Наименование"));
    e.eShifr->setText(QStringLiteral("x5"));
    e.eName->setText(U("Известь"));
  }));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT code || '|' || path FROM grw_t WHERE shifr = 'x5'")),
            QStringLiteral("15|\\A_\\"));
  EXPECT_EQ(w->CurrentKey().ToInt(), 15);

  {
    amb::test::ScriptedPrompter prompter;
    // The refused row is left unsaved at last: "Нет" to the question.
    prompter.Answer(IDOK).Answer(IDOK).Answer(IDOK).AnswerNo();
    EXPECT_FALSE(EditAndSave(*w, actAdd, [](TFormRef& e) {
      e.eShifr->setText(QStringLiteral("x6"));
      e.eName->setText(QStringLiteral("   "));
      e.BtnOk->click();
      EXPECT_TRUE(e.isVisible()) << "a row without a name keeps the window open";
      e.eFlgGrp->setChecked(true);
      e.eShifr->setText(QStringLiteral("b"));  // the group B exists here
      e.eName->setText(U("Ещё одна группа"));
      e.BtnOk->click();
      EXPECT_TRUE(e.isVisible()) << "the duplicate keeps the window open";
      e.eShifr->setText(QStringLiteral("C\\D"));
    }));
    EXPECT_EQ(prompter.Texts(), (QStringList{U("Необходимо определить наименование!"), U("Дублирование поля \"Шифр\"!"),
                                             U("Строка содержит запрещенный символ: \\"), U("Сохранить?")}));
  }
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT count(*) FROM grw_t")), QStringLiteral("15"));

  // A copy of the row marked deleted is a new live row.
  w->SetFull(true);
  w->SetCurrentPath(QStringLiteral("\\A_\\B\\"));
  w->Reopen();
  Locate(*w, 7);
  EXPECT_TRUE(EditAndSave(*w, actCopy, [](TFormRef& e) { EXPECT_EQ(e.eName->text(), U("Песок речной")); }));
  EXPECT_EQ(Admin->Scalar(QStringLiteral(
                "SELECT code || '|' || del || '|' || path FROM grw_t WHERE name = 'Песок речной' AND code <> 7")),
            QStringLiteral("16|0|\\A_\\B\\"));
  EXPECT_EQ(DelOf(7), QStringLiteral("1"));
  EXPECT_TRUE(Deletes().isEmpty()) << Deletes().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(DbErrors.isEmpty()) << DbErrors.join(QLatin1Char('\n')).toStdString();
}

// A group with members keeps its mark and code; an empty group may change both.
TEST_F(GridSprDb, GroupWithMembersKeepsItsCode) {
  auto w = Open(true);
  Locate(*w, 1);
  EditAndSave(*w, actChange, [](TFormRef& e) {
    EXPECT_TRUE(e.eFlgGrp->isChecked());
    EXPECT_FALSE(e.eFlgGrp->isEnabled());
    EXPECT_FALSE(e.eShifr->isEnabled());
  }, false);
  Admin->Exec(QStringLiteral("INSERT INTO grw_t VALUES (20, 'E', 'Пустая', 0, '\\', '*')"));
  w->Reopen();
  Locate(*w, 20);
  EditAndSave(*w, actChange, [](TFormRef& e) {
    EXPECT_TRUE(e.eFlgGrp->isEnabled());
    EXPECT_TRUE(e.eShifr->isEnabled());
    EXPECT_EQ(e.OpeningCode(), QStringLiteral("E"));
  }, false);
}

// "Удалить" changes del: a live row is marked, a marked row restored; with the destroy right
// the user chooses, and a row is deleted for good only when nothing uses it. No DELETE ever.
TEST_F(GridSprDb, DeleteByTheDelColumn) {
  auto w = Open(true);
  w->SetFull(true);
  w->SetCurrentPath(QStringLiteral("\\A_\\"));
  w->Reopen();
  Locate(*w, 5);
  EXPECT_TRUE(EditAndSave(*w, actDelete, [](TFormRef&) {}));
  EXPECT_EQ(DelOf(5), QStringLiteral("1"));
  Locate(*w, 5);
  EXPECT_TRUE(EditAndSave(*w, actDelete, [](TFormRef&) {}));
  EXPECT_EQ(DelOf(5), QStringLiteral("0")) << "without the destroy right a marked row comes back";
  w.reset();

  // The destroy right from the rights tables.
  Db->Close();
  Admin->Exec(QStringLiteral(
      "INSERT INTO UsrList (UsrCode, UsrName) VALUES (10, 'amb_t_admin');"
      "INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES"
      " (1, 'Справочники', '', 0, NULL, NULL, 1),"
      " (2, 'Материалы и группы(Уничтожать удаленные)', 'Справочники', 1, NULL, 'Нет', 0);"
      "INSERT INTO UsrRights (usr, defcode, value) VALUES (10, 2, 'Да');"));
  Db->SetWithRights(true);
  Db->Open();
  ASSERT_TRUE(WinRef()->HasDestroyRight());
  w = Open(true);
  w->SetFull(true);
  w->SetCurrentPath(QStringLiteral("\\A_\\B\\"));
  w->Reopen();
  int choice = 0;
  QStringList asked;
  RefDialogHooks::RunSelectIndex = [&](const QString& Caption, const QString& Label, const QStringList& Items, bool,
                                       int& Index) {
    asked << Caption + QLatin1Char('/') + Label + QLatin1Char('/') + Items.join(QLatin1Char(','));
    Index = choice;
    return true;
  };
  // Restore.
  Locate(*w, 7);
  EXPECT_TRUE(EditAndSave(*w, actDelete, [](TFormRef&) {}));
  EXPECT_EQ(DelOf(7), QStringLiteral("0"));
  EXPECT_EQ(asked, QStringList{U("Удаление/Действие/Восстановить,Окончательно удалить")});
  Admin->Exec(QStringLiteral("UPDATE grw_t SET del = 1 WHERE code = 7"));
  w->Reopen();
  // For good, without catalogue rows: counted as used, refused.
  choice = 1;
  {
    amb::test::ScriptedPrompter prompter;
    prompter.Answer(IDOK);
    Locate(*w, 7);
    EXPECT_FALSE(EditAndSave(*w, actDelete, [](TFormRef&) {}));
    EXPECT_EQ(prompter.Texts(), QStringList{U("Нет зависимостей справочника!")});
  }
  EXPECT_EQ(DelOf(7), QStringLiteral("1"));
  // With a catalogue that does not hold the row (read once per reference object, so on a new
  // one): deleted for good.
  w.reset();
  Admin->Exec(QStringLiteral("INSERT INTO AmbDepend VALUES ('grw_t', 'code', 'grw_use', 'ref', NULL)"));
  Db->RefList().Clear();
  ASSERT_TRUE(WinRef()->HasDestroyRight());
  w = Open(true);
  w->SetFull(true);
  w->SetCurrentPath(QStringLiteral("\\A_\\B\\"));
  w->Reopen();
  ASSERT_NE(w->NMarkUnused, nullptr) << "destroy right and a catalogue: the usage items";
  EXPECT_NE(w->NUsageOne, nullptr);
  EXPECT_NE(w->NReplace, nullptr);
  Locate(*w, 7);
  EXPECT_TRUE(EditAndSave(*w, actDelete, [](TFormRef&) {}));
  EXPECT_EQ(DelOf(7), QStringLiteral("2"));
  EXPECT_TRUE(Deletes().isEmpty()) << Deletes().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(DbErrors.isEmpty()) << DbErrors.join(QLatin1Char('\n')).toStdString();
}

// A reference of the common table lists only rows of its type, and a new row gets the type.
TEST_F(GridSprDb, CommonTableReference) {
  TCustomRef* streets = Ref(103);
  TGridSpr w;
  try {
    w.Ref();
    ADD_FAILURE() << "an unbound window raises";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Справочник не определен"));
  }
  w.SetRef(streets);
  w.show();
  EXPECT_FALSE(w.PGridTop->isVisible());
  EXPECT_EQ(w.FltPath, nullptr);
  EXPECT_NE(w.FltCode, nullptr);
  const int listed = w.GetRecordCount();
  EXPECT_EQ(QString::number(listed),
            Admin->Scalar(QStringLiteral("SELECT count(*) FROM reference WHERE type = $1 AND COALESCE(del, 0) = 0"),
                          {streets->GetName()}));
  EXPECT_TRUE(EditAndSave(w, actAdd, [](TFormRef& e) {
    EXPECT_FALSE(e.eFlgGrp->isVisible());
    e.eShifr->setText(QStringLiteral("999"));
    e.eName->setText(U("Новая улица"));
  }));
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT type FROM reference WHERE name = 'Новая улица'")), streets->GetName());
  EXPECT_EQ(w.GetRecordCount(), listed + 1);
  EXPECT_TRUE(DbErrors.isEmpty()) << DbErrors.join(QLatin1Char('\n')).toStdString();
}

// The selection window is the reference's list: it answers the chosen row's key.
TEST_F(GridSprDb, SelectionWindow) {
  TCustomRef* ref = WinRef();
  ref->SetFlgZoom(false);
  ref->ShowTree = false;
  amb::test::onModal([](QWidget* Window) {
    auto* w = qobject_cast<TGridSpr*>(Window);
    if (!w) {
      ADD_FAILURE() << "no reference list";
      Window->close();
      return;
    }
    EXPECT_TRUE(InActionSet(actSelect, w->Actions));
    // The window opens in the group of the row it stands on.
    EXPECT_EQ(w->CurrentPath(), QStringLiteral("\\1%\\"));
    EXPECT_EQ(w->CurrentKey().ToInt(), 9);
    Key(w->Grid, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(w->CurrentKey().ToInt(), 3);
    if (!w->GetDataSet()->Locate(QStringLiteral("code"), Variant(13), 0)) {
      ADD_FAILURE() << "row 13 is not listed";
      w->CloseWindow();
      return;
    }
    Key(w->Grid, Qt::Key_Return);
  });
  Variant key(9);
  QString text, name;
  EXPECT_TRUE(ref->SelectInWindow(key, text, nullptr, false, false, true, name));
  EXPECT_EQ(key.ToInt(), 13);
  EXPECT_EQ(text, QStringLiteral("w1"));
  EXPECT_EQ(name, U("Масло моторное"));
}

// The picture of a group reference window: the tree beside the list, zoomed into a group
// whose whole subtree is listed, the row marked deleted included (italic), groups in bold.
TEST_F(GridSprDb, Screenshot) {
  auto w = Open(false);
  TActionSet actions = w->Actions;
  actions.reset(actSelect);
  w->SetActions(actions);
  w->resize(980, 520);
  w->ShowTreePanel();
  ASSERT_TRUE(w->TreeGrid);
  w->SetFull(true);
  w->SetCurrentPath(QStringLiteral("\\A_\\"));
  w->Reopen();
  w->TreeGrid->KeyToSelect = Variant(1);
  w->TreeGrid->Refresh();
  Locate(*w, 5);
  QApplication::processEvents();
  EXPECT_EQ(Codes(*w), (QList<int>{4, 5, 6, 7, 14}));
  EXPECT_TRUE(amb::test::grabPng(w.get(), amb::test::screensFolder() + QStringLiteral("/group-reference.png")));
}
