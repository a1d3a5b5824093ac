// The devices and loops tree of an object on the real test cluster: building the desk and a
// snapshot, the parent walk of new rows, the drop rules, the contract object of a branch and
// the stored expansion; units after each change are the recalculation's.
#include "EngEquipment.h"
#include "EngFixture.h"
#include "EngRecords.h"
#include "ChildFormAvto.h"
#include "DateEdit.h"
#include "FldRec.h"
#include "FormEngObjHst.h"
#include "FormEngObj.h"
#include "AmbPageControl.h"
#include "WindowActions.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "GridEngApr.h"
#include "GridEngObjHst.h"
#include "GridToolBarStyle.h"
#include "SelectPanel.h"
#include "QueryWindow.h"
#include "DataSet.h"
#include "TableRec.h"
#include "GuiTest.h"
#include "ScriptedPrompter.h"

#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTreeView>

namespace {

// Exercises the devices tree against a small desk stored in the database. The base fixture builds
// that desk, and each test opens a tree or an object window on it, acts through actions, mouse or
// keys, and then compares the tree's nodes with what SQL reads from EngObjApr and EngObjHst. Two
// derived fixtures add signing, which copies the desk into a dated snapshot, and rolling it back.
// Handlers for modal windows and scripted answers have to be in place before the action that needs
// them is triggered.
constexpr int kPanel = 200, kDetector = 201, kSiren = 202;

// The shared desk is a branch three levels deep, panel over loop over detector, all under contract
// object 5, and a siren whose parent key 9999 matches no row and whose contract object is 0. The
// counts in the tests rest on this: four rows on the desk, two nodes at the top level, three rows
// in the panel's branch.
class GridEngAprTest : public EngDbTest {
protected:
  void SetUp() override {
    EngDbTest::SetUp();
    DeviceTypes(kPanel, kDetector, kSiren);
    // The names appear in the node texts the tests compare; ON CONFLICT lets every test's setup
    // run this again over rows that are already there.
    Admin->Exec(U("INSERT INTO nomenclature (keynom, name) VALUES (200, 'Прибор ППК'), (201, 'Извещатель'), (202, 'Сирена')"
                  " ON CONFLICT DO NOTHING"));
    Obj = Object(U("Склад"));
    Panel = Apr(Obj, 0, 0, 1, kPanel, 1, 2, 5, U("Comm='пульт'"));
    Loop = Apr(Obj, 0, Panel, 2, 0, 1, 0.7, 5, U("Comm='зал'"));
    Detector = Apr(Obj, 0, Loop, 1, kDetector, 3, 0, 5);
    Orphan = Apr(Obj, 0, 9999, 1, kSiren, 1, 0.25, 0);
    // Runs last, over the complete desk, so that a later ExpectRecalculated reports only
    // differences made by the test's own action.
    Recalc();
  }
  // RecalcEquipmentWeights only collects SQL lines; they change the rows when Admin runs them as
  // one batch. Sql is cleared afterwards, otherwise the next call would run the old statements
  // again ahead of its own.
  void Recalc() {
    QStringList lines;
    RecalcEquipmentWeights(lines, true, Obj);
    for (const QString& l : lines) Sql += l + QLatin1Char('\n');
    Admin->Exec(Sql);
    Sql.clear();
  }
  // One text for the whole desk, such as 12=2.000/2.000 for a row with key 12. Ordering by key
  // makes two calls comparable, rounding to three decimals keeps floating-point noise out of the
  // comparison, and HstCode=0 leaves out the snapshots.
  QString Units() {
    return Scalar(QStringLiteral("SELECT string_agg(AprKey||'='||round(GrpWgh::numeric,3)||'/'||round(Wgh::numeric,3), ',' ORDER BY AprKey)"
                                 " FROM EngObjApr WHERE ObjCode=%1 AND HstCode=0")
                      .arg(Obj));
  }
  // The window's stored units equal what a fresh recalculation gives.
  void ExpectRecalculated() {
    // The units must be read first, because Recalc overwrites them in the same rows.
    const QString stored = Units();
    Recalc();
    EXPECT_EQ(stored.toStdString(), Units().toStdString());
  }
  // The object has to be set before Refresh, which loads its rows. The default of 5 is the
  // contract object of the fixture's own branch; tests pass another number to tell the window's
  // contract object from the rows' one. The fixed size gives the mouse tests room for the rows.
  void Open(TgridEngApr& W, int Cur = 5) {
    W.ObjCode = Obj;
    W.CurAgrObjCode = Cur;
    W.resize(600, 400);
    W.show();
    W.Refresh();
  }
  int Parent(int Key) { return Int(QStringLiteral("SELECT GrpCode FROM EngObjApr WHERE AprKey=%1").arg(Key)); }
  QString Sql;
  int Obj = 0, Panel = 0, Loop = 0, Detector = 0, Orphan = 0;
};

TEST_F(GridEngAprTest, EmptyDeskAndUnsignedViewAndOrphan) {
  const int empty = Object(U("Пусто"));
  TgridEngApr w;
  w.ObjCode = empty;
  w.Refresh();
  ASSERT_TRUE(w.Root());
  EXPECT_EQ(w.Root()->text(), U("Рабочий стол приборов. (УУ:0)"));
  EXPECT_EQ(w.Root()->rowCount(), 0);
  TgridEngApr signedView;
  signedView.ObjCode = Obj;
  // An object never signed has no snapshot to view, so the tree stays without a root, whereas the
  // empty desk above still has a root with 0 units.
  signedView.SignedView = true;
  signedView.Refresh();
  EXPECT_EQ(signedView.Root(), nullptr);

  TgridEngApr desk;
  Open(desk);
  // The orphan stays at the top level beside the panel; the loop and detector hang below.
  EXPECT_EQ(desk.FindNode(Orphan)->parent(), desk.Root());
  EXPECT_EQ(desk.FindNode(Detector)->parent(), desk.FindNode(Loop));
  EXPECT_EQ(desk.FindNode(Loop)->parent(), desk.FindNode(Panel));
  const QStringList lines = desk.TableLines();
  // The root, the panel, the loop, the detector and the orphan make five lines. Each level indents
  // by 4 spaces, and a leaf has 4 more in place of the "[-] " marker, so the detector on level 3
  // starts after 12 + 4 = 16.
  ASSERT_EQ(lines.size(), 5);
  EXPECT_TRUE(lines[0].startsWith(U("[-] Рабочий стол приборов. (УУ:")));
  EXPECT_EQ(lines[1], U("    [-] (Прибор ППК)пульт(УУ:2)"));
  // The last addend and the total come from the detectors' recalculated units, so the comparison
  // stops before them.
  EXPECT_TRUE(lines[2].startsWith(U("        [-] (Шлейф)зал(УУ:0,7+0+0+0+")));
  EXPECT_TRUE(lines[3].startsWith(U("                (Извещатель)(3 шт.)"))) << lines[3].toStdString();
  // "В виде таблицы" shows the same lines in the query window.
  QStringList shown;
  QString caption;
  amb::test::onModal([&](QWidget* W) {
    auto* q = qobject_cast<TShowQueryForm*>(W);
    ASSERT_NE(q, nullptr);
    caption = q->windowTitle();
    TDataSet* ds = q->GetDataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) shown << ds->FieldByName(QStringLiteral("Name"))->AsString();
    q->close();
  });
  desk.ActTable->trigger();
  EXPECT_EQ(shown, lines);
  EXPECT_TRUE(caption.contains(U("Приборы"))) << caption.toStdString();
}

// The last addend of a sum is the total less the parts before it: 3.5 - 2 = 1.5 for the second
// panel, and 2.1 - 0.7 - 1 - 0.2 - 0.1 = 0.1 for the loop. With nothing left over, a single number
// is shown. A quantity of 2.5 reads as 2 pieces, 0.4 gives no piece count, and zero units leave
// out the units part.
TEST_F(GridEngAprTest, NodeTexts) {
  struct Case {
    TEngAprNodeValues V;
    const char* Text;
  } cases[] = {
      {{1, U("ППК"), U("вход"), 2, 1, 2, 2, 0, 0, 0}, "(ППК)вход(УУ:2)"},
      {{1, U("ППК"), QString(), 2, 1, 2, 3.5, 0, 0, 0}, "(ППК)(УУ:2+1,5=3,5)"},
      {{1, U("ИП"), QString(), 1, 2.5, 0, 0, 0, 0, 0}, "(ИП)(2 шт.)"},
      {{1, QString(), U("x"), 1, 0.4, 0, 0.3, 0, 0, 0}, "x(УУ:0,3)"},
      {{2, QString(), U("з"), 0, 1, 0.7, 2.1, 1, 0.2, 0.1}, "(Шлейф)з(УУ:0,7+1+0,2+0,1+0,1=2,1)"},
      {{0, QString(), U("прочее"), 0, 0, 0, 0, 0, 0, 0}, "прочее"},
  };
  for (const Case& c : cases) EXPECT_EQ(EngAprNodeText(c.V).toStdString(), std::string(c.Text));
}

TEST_F(GridEngAprTest, NewRowsFollowTheParentWalk) {
  TgridEngApr w;
  // Contract object 7 differs from the branch's 5, so the checks can tell whether a new row took
  // the window's or its parent's.
  Open(w, 7);
  int type = kSiren;
  // Stands in for the user's choice of a device type. The variable is captured by reference, so
  // assigning type later changes what the next add gets.
  w.ChooseDeviceType = [&type] { return type; };
  // Selects a node, triggers the action, accepts the row's dialog and returns the new row's key.
  // The new row is recognised by the highest key having grown, and the units of the whole desk are
  // checked after each addition.
  const auto add = [&](QStandardItem* Sel, QAction* Act) {
    w.Select(Sel);
    const int before = Int(QStringLiteral("SELECT max(AprKey) FROM EngObjApr"));
    // Starting at -1 makes the check for 0 fail also when no dialog opened and the handler never
    // ran.
    int openTransactions = -1;
    amb::test::onModal([&](QWidget* W) {
      // The clerk may sit in the dialog: no transaction of the program is kept open meanwhile.
      openTransactions = Int(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname=current_database()"
                                            " AND state LIKE 'idle in transaction%'"));
      if (auto* f = qobject_cast<TChildFormAvto*>(W)) f->BtnOk->click();
    });
    Act->trigger();
    EXPECT_EQ(openTransactions, 0);
    const int key = Int(QStringLiteral("SELECT max(AprKey) FROM EngObjApr"));
    EXPECT_GT(key, before);
    ExpectRecalculated();
    return key;
  };
  // Root selected: top-level with the window's contract object.
  int k = add(w.Root(), w.ActAddDevice);
  EXPECT_EQ(Parent(k), 0);
  EXPECT_EQ(Int(QStringLiteral("SELECT AgrObjCode FROM EngObjApr WHERE AprKey=%1").arg(k)), 7);
  EXPECT_EQ(Num(QStringLiteral("SELECT Wgh FROM EngObjApr WHERE AprKey=%1").arg(k)), 0.25);
  // A detector in a loop selected: the new detector joins that loop and its contract object.
  type = kDetector;
  k = add(w.FindNode(Detector), w.ActAddDevice);
  EXPECT_EQ(Parent(k), Loop);
  // Contract object 5 is the loop's and not the window's 7; FlgNotAuto stays 0 because the
  // detector lies in a loop.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT AgrObjCode||'/'||FlgNotAuto FROM EngObjApr WHERE AprKey=%1").arg(k)).toStdString(), "5/0");
  EXPECT_EQ(w.FindNode(k)->parent(), w.FindNode(Loop));
  // A loop added there goes under the panel with its input units.
  k = add(w.FindNode(Detector), w.ActAddLoop);
  // The walk passes over both the selected detector and its loop, since a loop may hang only under
  // a panel.
  EXPECT_EQ(Parent(k), Panel);
  EXPECT_EQ(Num(QStringLiteral("SELECT Wgh FROM EngObjApr WHERE AprKey=%1").arg(k)), 0.7);
  // A detector straight under nothing counts apart from the detector rule.
  k = add(w.FindNode(Orphan), w.ActAddDevice);
  EXPECT_EQ(Int(QStringLiteral("SELECT FlgNotAuto FROM EngObjApr WHERE AprKey=%1").arg(k)), 1);
  // A cancelled type choice writes nothing.
  type = 0;
  const int rows = Int(QStringLiteral("SELECT count(*) FROM EngObjApr"));
  w.Select(w.Root());
  w.ActAddDevice->trigger();
  EXPECT_EQ(Int(QStringLiteral("SELECT count(*) FROM EngObjApr")), rows);
}

TEST_F(GridEngAprTest, DropRulesByMouse) {
  TgridEngApr w;
  Open(w);
  EXPECT_FALSE(w.CanDrop(w.FindNode(Panel), w.FindNode(Loop)));   // a panel with loops
  EXPECT_FALSE(w.CanDrop(w.FindNode(Orphan), w.Root()));          // already top-level
  EXPECT_FALSE(w.CanDrop(w.FindNode(Loop), w.FindNode(Orphan)));  // a loop only under a panel
  EXPECT_TRUE(w.CanDrop(w.FindNode(Orphan), w.FindNode(Loop)));
  // The siren dragged by the mouse onto the loop takes the loop's contract object.
  QTreeView* g = w.Grid;
  // The loop's row needs an expanded parent; visualRect of a hidden row is empty and would give no
  // point to drop on.
  g->expand(w.FindNode(Panel)->index());
  // visualRect answers in viewport coordinates, which is why the mouse events go to the viewport
  // and not to the tree itself.
  const QPoint from = g->visualRect(w.FindNode(Orphan)->index()).center();
  const QPoint to = g->visualRect(w.FindNode(Loop)->index()).center();
  QTest::mousePress(g->viewport(), Qt::LeftButton, {}, from);
  QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, to);
  EXPECT_EQ(Parent(Orphan), Loop);
  EXPECT_EQ(Int(QStringLiteral("SELECT AgrObjCode FROM EngObjApr WHERE AprKey=%1").arg(Orphan)), 5);
  // The node is looked up again by key after the move, so the check does not depend on item
  // pointers from before it.
  EXPECT_EQ(w.FindNode(Orphan)->parent(), w.FindNode(Loop));
  ExpectRecalculated();
  // And back onto the root.
  EXPECT_TRUE(w.Drop(w.FindNode(Orphan), w.Root()));
  EXPECT_EQ(Parent(Orphan), 0);
  ExpectRecalculated();
}

// Setting the contract object on the panel reaches its whole branch: panel, loop and detector make
// the 3 rows counted at the end, and the orphan keeps its own. The second run finds 8 already
// there and gives the other message, so two answers are queued.
TEST_F(GridEngAprTest, ContractObjectOfABranchTwice) {
  TgridEngApr w;
  Open(w, 8);
  amb::test::ScriptedPrompter p;
  p.Answer(IDOK).Answer(IDOK);
  w.Select(w.FindNode(Panel));
  w.ActSetAgr->trigger();
  w.Select(w.FindNode(Panel));
  w.ActSetAgr->trigger();
  ASSERT_EQ(p.Texts().size(), 2);
  EXPECT_EQ(p.Texts()[0], U("Договорной объект установлен"));
  EXPECT_EQ(p.Texts()[1], U("Договорной объект был установлен ранее"));
  EXPECT_EQ(Int(QStringLiteral("SELECT count(*) FROM EngObjApr WHERE AgrObjCode=8")), 3);
}

TEST_F(GridEngAprTest, CollapsedNodeStaysCollapsedAndPicture) {
  {
    // This window is destroyed before the next one opens, so the collapsed loop can be known to
    // the second window only from what was stored.
    TgridEngApr w;
    Open(w);
    w.Grid->expand(w.FindNode(Panel)->index());
    w.Grid->expand(w.FindNode(Loop)->index());
    w.Grid->collapse(w.FindNode(Loop)->index());
  }
  TgridEngApr again;
  Open(again);
  EXPECT_TRUE(again.Grid->isExpanded(again.FindNode(Panel)->index()));
  EXPECT_FALSE(again.Grid->isExpanded(again.FindNode(Loop)->index()));
  again.Grid->expand(again.FindNode(Loop)->index());
  again.Select(again.FindNode(Detector));
  // The toolbar follows its style: below the tree by default, above it when docked at the top,
  // hidden when the style hides it.
  QApplication::processEvents();
  // Positions are compared only after the pending events have run, because the layout places the
  // widgets then.
  EXPECT_GT(again.ToolBar->y(), again.Grid->y());
  again.ToolbarStyle->SetAlign(1);
  again.ApplyToolbarStyle();
  QApplication::processEvents();
  EXPECT_LT(again.ToolBar->y(), again.Grid->y());
  again.ToolbarStyle->SetVisible(false);
  again.ApplyToolbarStyle();
  EXPECT_FALSE(again.ToolBar->isVisible());
  again.ToolbarStyle->SetVisible(true);
  again.ToolbarStyle->SetAlign(2);
  again.ApplyToolbarStyle();
  QApplication::processEvents();
  EXPECT_TRUE(amb::test::grabPng(&again, amb::test::screensFolder() + QStringLiteral("/eng-apr-tree.png")));
}

}  // namespace

namespace {

class DeskSigningTest : public GridEngAprTest {
protected:
  // Signs through the dialog with the date typed as Date; the dialog's messages in Asked.
  bool SignOn(TgridEngApr& W, const QString& Date, amb::test::ScriptedPrompter& P, int Cause = 0) {
    // A message raised by OK counts as a refusal. The dialog then stays open, so Cancel has to
    // close it before the trigger below can return.
    bool refused = false;
    amb::test::onModal([&](QWidget* Win) {
      auto* f = qobject_cast<TformEngObjHst*>(Win);
      if (!f) return;
      if (Cause) f->pCauCode->SetValues(608, QString(), U("Монтаж"), U("М"), Cause);
      f->eHstDate->setText(Date);
      f->eHstDate->PostToField();
      // Counted after the date has been posted, because posting may already show a message. With a
      // repeated date one message comes from leaving the date and one from OK, and only the second
      // decides the result.
      const int asked = P.Asked().size();
      f->BtnOk->click();
      if (P.Asked().size() > asked) {
        refused = true;
        f->BtnCancel->click();
      }
    });
    W.ActSign->trigger();
    return !refused;
  }
};

TEST_F(DeskSigningTest, SigningTwiceNeedsALaterDateAndRestoreOfAnEmptyDesk) {
  TgridEngApr w;
  Open(w);
  amb::test::ScriptedPrompter p;
  // Deleting first guarantees that the row has this type and name, whatever stood under the code
  // before.
  Admin->Exec(U("DELETE FROM reference WHERE code=9831;"
                "INSERT INTO reference (code, type, shifr, name, del) VALUES (9831, 'причины', 'М', 'Монтаж', 0)"));
  EXPECT_TRUE(SignOn(w, U("10.03.2025"), p, 9831));
  // A row whose GrpCode is its own key heads a signing, so this filter counts signings and not the
  // rows grouped under them.
  EXPECT_EQ(Int(QStringLiteral("SELECT count(*) FROM EngObjHst WHERE ObjCode=%1 AND GrpCode=HstKey").arg(Obj)), 1);
  // The cause chosen in its panel is the signing's.
  EXPECT_EQ(Int(QStringLiteral("SELECT CauCode FROM EngObjHst WHERE ObjCode=%1 AND GrpCode=HstKey").arg(Obj)), 9831);
  EXPECT_TRUE(w.ActRestore->isEnabled());
  // The same date again is refused against the signing just made (on leaving the date, on OK).
  p.Answer(IDOK).Answer(IDOK);
  EXPECT_FALSE(SignOn(w, U("10.03.2025"), p));
  EXPECT_TRUE(p.Texts().contains(U("Есть история за 10.03.2025")));
  EXPECT_EQ(Int(QStringLiteral("SELECT count(*) FROM EngObjHst WHERE ObjCode=%1 AND GrpCode=HstKey").arg(Obj)), 1);
  EXPECT_TRUE(SignOn(w, U("11.03.2025"), p));
  EXPECT_EQ(Int(QStringLiteral("SELECT count(*) FROM EngObjHst WHERE ObjCode=%1 AND GrpCode=HstKey").arg(Obj)), 2);

  // An empty desk is restored without a question.
  Admin->Exec(QStringLiteral("DELETE FROM EngObjApr WHERE ObjCode=%1 AND HstCode=0").arg(Obj));
  // The rows were deleted behind the window's back, so it has to reload before it can know the
  // desk is empty.
  w.Refresh();
  const int asked = p.Asked().size();
  w.ActRestore->trigger();
  EXPECT_EQ(p.Asked().size(), asked);
  // All four fixture rows come back, and the two top-level nodes below are the panel and the
  // orphan again.
  EXPECT_EQ(Int(QStringLiteral("SELECT count(*) FROM EngObjApr WHERE ObjCode=%1 AND HstCode=0").arg(Obj)), 4);
  EXPECT_EQ(w.Root()->rowCount(), 2);

  // The latest signing viewed: its own date at the root and nothing to change.
  TgridEngApr view;
  view.ObjCode = Obj;
  view.SignedView = true;
  view.Refresh();
  EXPECT_TRUE(view.Root()->text().startsWith(U("История приборов за 11.03.2025. (УУ:")));
  EXPECT_FALSE(view.ActSign->isVisible());
  // FindNode gives null when the snapshot has no node with the desk row's key; the first top-level
  // node is then tried instead, so CanDrop gets a real node either way.
  EXPECT_FALSE(view.CanDrop(view.FindNode(Orphan) ? view.FindNode(Orphan) : view.Root()->child(0), view.Root()));
}

}  // namespace

namespace {

class SigningsListTest : public GridEngAprTest {
protected:
  // The trigger goes before the base teardown and even after a failed test, so it cannot break
  // updates of EngObjApr in later tests. IF EXISTS is needed because only one test creates it.
  void TearDown() override {
    Admin->Exec(QStringLiteral("DROP TRIGGER IF EXISTS t_fail ON EngObjApr"));
    GridEngAprTest::TearDown();
  }
  // Signs without the dialog: the header gets the object, a fixed date and the total of the
  // current desk, and SignEquipment returns the key of the new signing.
  int SignNow() {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    TEngObjAprRec apr;
    TEngObjHstRec hst;
    hst.FieldByName(QStringLiteral("ObjCode"))->SetAsInteger(Obj);
    hst.FieldByName(QStringLiteral("HstDate"))->SetAsDateTime(D(2025, 3, 1));
    hst.FieldByName(QStringLiteral("Wgh"))->SetAsFloat(ObjectEquipmentTotal(&q, Obj, 0));
    return SignEquipment(&q, apr, hst);
  }
  // Adds the snapshot's equipment rows to the history rows, the header included, so 0 means that
  // nothing of the signing is left.
  int Rows(int Hst) {
    return Int(QStringLiteral("SELECT (SELECT count(*) FROM EngObjApr WHERE HstCode=%1) + (SELECT count(*) FROM EngObjHst WHERE GrpCode=%1 OR HstKey=%1)")
                   .arg(Hst));
  }
};

TEST_F(SigningsListTest, RollingBackTheOnlySigning) {
  const int hst = SignNow();
  ASSERT_GT(Rows(hst), 0);
  TgridEngObjHst list;
  list.ObjCode = Obj;
  bool changed = false;
  list.OnSigningsChanged = [&changed] { changed = true; };
  amb::test::ScriptedPrompter p;
  p.AnswerYes();
  EXPECT_TRUE(list.RollBack());
  EXPECT_TRUE(changed);
  EXPECT_EQ(p.Texts()[0], U("Раб.стол будет возвращен в предыдущее состояние.\r\nТекущее состояние будет потеряно.\r\nВыполнить откат ?"));
  EXPECT_EQ(Rows(hst), 0);
  TgridEngApr view;
  view.ObjCode = Obj;
  view.SignedView = true;
  view.Refresh();
  EXPECT_EQ(view.Root(), nullptr);
}

// Viewing an older signing from the list: the tree of that snapshot with its own date and units,
// nothing to change.
TEST_F(SigningsListTest, ViewingAnOlderSigning) {
  const int first = SignNow();
  // 9.5 is written to the header alone, so finding it at the root later proves that the viewer
  // shows the stored total of that signing.
  Admin->Exec(QStringLiteral("UPDATE EngObjHst SET Wgh=9.5 WHERE HstKey=%1").arg(first));
  Admin->Exec(QStringLiteral("DELETE FROM EngObjApr WHERE AprKey=%1").arg(Orphan));
  Recalc();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The second signing is built here because SignNow has a fixed date in March and this one has to
  // be later.
  TEngObjAprRec apr;
  TEngObjHstRec hst;
  hst.FieldByName(QStringLiteral("ObjCode"))->SetAsInteger(Obj);
  hst.FieldByName(QStringLiteral("HstDate"))->SetAsDateTime(D(2025, 4, 1));
  ASSERT_GT(SignEquipment(&q, apr, hst), first);
  TgridEngObjHst list;
  list.ObjCode = Obj;
  list.SetActions(MakeActionSet({actChange, actDelete, actView}));
  // Execute must return at once, as the test goes on to work with the open list.
  list.NonModal = true;
  list.Execute();
  QApplication::processEvents();
  TDataSet* ds = list.GetDataSet();
  ASSERT_TRUE(ds->Locate(QStringLiteral("HstKey"), Variant(first), TLocateOptions(0)));
  QString root;
  int nodes = 0;
  bool editable = false;
  amb::test::onModal([&](QWidget* W) {
    auto* t = qobject_cast<TgridEngApr*>(W);
    ASSERT_NE(t, nullptr);
    // The values are copied out here because the tree is closed before the checks at the end.
    root = t->Root()->text();
    nodes = t->Root()->rowCount();
    editable = t->ActSign->isVisible() || t->ActRestore->isVisible();
    for (QAction* a : t->ToolBar->actions()) {
      const int tag = a->property("Tag").toInt();
      if (a->isVisible() && a->isEnabled() && (tag == 1001 || tag == 2002 || tag == 2003 || tag == 2008)) editable = true;
    }
    EXPECT_FALSE(t->ActSelect->isVisible());
    t->close();
  });
  list.BtnView->trigger();
  EXPECT_EQ(root, U("История приборов за 01.03.2025. (УУ:9,5)"));
  // The older snapshot still has the siren taken off the desk later.
  EXPECT_EQ(nodes, 2);
  EXPECT_FALSE(editable);
}

TEST_F(SigningsListTest, FailedRollBackRemovesTheWholeSigning) {
  const int hst = SignNow();
  // Any update of an equipment row now raises an error, which makes the rollback fail while it is
  // under way.
  Admin->Exec(QStringLiteral("CREATE OR REPLACE FUNCTION f_fail() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'отказ'; END $$;"
                             "CREATE TRIGGER t_fail BEFORE UPDATE ON EngObjApr FOR EACH ROW EXECUTE FUNCTION f_fail()"));
  TgridEngObjHst list;
  list.ObjCode = Obj;
  amb::test::ScriptedPrompter p;
  p.AnswerYes().Answer(IDOK);
  amb::test::onModal([](QWidget* W) {
    if (auto* f = qobject_cast<TformEngObjHst*>(W)) f->BtnOk->click();
  });
  // The flag is shared beyond this test, so its value is kept and put back right after the
  // rollback.
  const bool raise = RaiseRecordErrors;
  RaiseRecordErrors = false;
  list.RollBack();
  RaiseRecordErrors = raise;
  EXPECT_EQ(Rows(hst), 0);
  // The desk is kept as it was.
  EXPECT_EQ(Int(QStringLiteral("SELECT count(*) FROM EngObjApr WHERE ObjCode=%1 AND HstCode=0").arg(Obj)), 4);
}

}  // namespace

namespace {

TEST_F(GridEngAprTest, ObjectWindowPagesShowTheDeskAndTheLatestSigning) {
  TEngObjRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(Obj)));
  std::unique_ptr<TFormEngObj> form(TChildFormAvto::CreateForRecord<TFormEngObj>(nullptr, actChange, &rec));
  form->show();
  QApplication::processEvents();
  QTabBar* bar = form->Pages->tabBar();
  // The lambda captures bar and form by reference and so follows them when the window is replaced
  // further down.
  const auto click = [&](QWidget* Page) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(form->Pages->indexOf(Page)).center());
    QApplication::processEvents();
  };
  click(form->PageDesk);
  ASSERT_TRUE(form->DeskTree);
  EXPECT_TRUE(form->DeskTree->Root()->text().startsWith(U("Рабочий стол приборов.")));
  EXPECT_EQ(form->DeskTree->Root()->rowCount(), 2);
  click(form->PageApr);
  ASSERT_TRUE(form->SignedTree);
  EXPECT_EQ(form->SignedTree->Root(), nullptr);  // never signed

  // In a window that only views the object the desk only views too.
  const auto tagged = [](TgridEngApr* T, int Tag) {
    for (QAction* a : T->ToolBar->actions())
      if (a->property("Tag").toInt() == Tag) return a;
    return static_cast<QAction*>(nullptr);
  };
  EXPECT_TRUE(tagged(form->DeskTree, 1001)->isVisible());
  // The viewing window is created on the same record before reset deletes the first one. The tab
  // bar belonged to the deleted window and has to be fetched again before the next click.
  form.reset(TChildFormAvto::CreateForRecord<TFormEngObj>(nullptr, actView, &rec));
  form->show();
  QApplication::processEvents();
  bar = form->Pages->tabBar();
  click(form->PageDesk);
  ASSERT_TRUE(form->DeskTree);
  EXPECT_FALSE(tagged(form->DeskTree, 1001)->isVisible());
  EXPECT_FALSE(tagged(form->DeskTree, 2003)->isVisible());
  EXPECT_TRUE(tagged(form->DeskTree, 2004)->isVisible());
  EXPECT_FALSE(form->DeskTree->ActSign->isVisible());
  const int rows = Int(QStringLiteral("SELECT count(*) FROM EngObjApr"));
  form->DeskTree->Select(form->DeskTree->FindNode(Orphan));
  // Called directly, past the hidden buttons: the tree itself must refuse by returning false, and
  // the row count must stay the same.
  EXPECT_FALSE(form->DeskTree->RunAction(3));
  EXPECT_FALSE(form->DeskTree->AddRow(1));
  EXPECT_EQ(Int(QStringLiteral("SELECT count(*) FROM EngObjApr")), rows);
}

}  // namespace

namespace {

TEST_F(GridEngAprTest, DeleteKeyRemovesALoopWithItsDetector) {
  TgridEngApr w;
  Open(w);
  w.Grid->expand(w.FindNode(Panel)->index());
  w.Select(w.FindNode(Loop));
  amb::test::onModal([](QWidget* W) {
    if (auto* f = qobject_cast<TChildFormAvto*>(W)) f->BtnOk->click();
  });
  QTest::keyClick(w.Grid, Qt::Key_Delete);
  // Only the loop was selected, so the detector's row must go with it.
  EXPECT_EQ(Int(QStringLiteral("SELECT count(*) FROM EngObjApr WHERE AprKey IN (%1,%2)").arg(Loop).arg(Detector)), 0);
  EXPECT_EQ(w.FindNode(Loop), nullptr);
  ExpectRecalculated();
}

}  // namespace

namespace {

// In a window that only views the object, the trees' rows still open: Enter and a double click
// view the row; keys of actions not offered do nothing and write nothing.
TEST_F(GridEngAprTest, ViewOnlyObjectWindowOpensRowsForViewing) {
  TEngObjRec rec;
  ASSERT_TRUE(rec.ReadByKey(Variant(Obj)));
  std::unique_ptr<TFormEngObj> form(TChildFormAvto::CreateForRecord<TFormEngObj>(nullptr, actView, &rec));
  form->show();
  QApplication::processEvents();
  QTabBar* bar = form->Pages->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(form->Pages->indexOf(form->PageDesk)).center());
  QApplication::processEvents();
  TgridEngApr* tree = form->DeskTree;
  ASSERT_TRUE(tree);
  // The orphan is at the top level, so its row can be reached without expanding anything.
  tree->Select(tree->FindNode(Orphan));
  std::vector<int> modes;
  // Prepares for one window only, so it is called before each of the two gestures. It notes the
  // mode the window was opened in and closes it.
  const auto expectView = [&] {
    amb::test::onModal([&](QWidget* W) {
      if (auto* f = qobject_cast<TChildFormAvto*>(W)) {
        modes.push_back(f->Mode);
        f->close();
      }
    });
  };
  expectView();
  QTest::keyClick(tree->Grid, Qt::Key_Return);
  expectView();
  const QRect r = tree->Grid->visualRect(tree->FindNode(Orphan)->index());
  QTest::mouseDClick(tree->Grid->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(amb::test::cancelModalAnswers(), 0);
  // Two entries prove that Enter and the double click each opened a window, and both in viewing
  // mode.
  EXPECT_EQ(modes, (std::vector<int>{actView, actView}));
}

}  // namespace
