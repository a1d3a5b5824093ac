// The list-window base over an in-memory table: rights and commands, keys, query texts, showing.
#include "AmbApplication.h"
#include "AmbUtils.h"
#include "ComponentUtils.h"
#include "CustomDBFlt.h"
#include "MTable.h"
#include "SetOrder.h"
#include "MemListWindow.h"
#include "WindowTestSupport.h"

#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>

using namespace wintest;
using amb::test::ScriptedPrompter;

namespace {

// A filter with one field and a fixed condition, as the references layer would give.
class TOneFieldFilter : public TCustomDBFlt {
public:
  using TCustomDBFlt::TCustomDBFlt;
  // Set by a test to the condition the filter should give; left empty, the filter adds none.
  QString Where;
  int GetFieldCount() const override { return 1; }
  void GetSqlWhere(QString& Text) override { Text = Where; }
};

// A command shows when it is offered and the rights allow it. In the second row 1, 2, 3, 4, 5 and
// 9 are offered with the rights 1 and 4: 2 and 3 are dropped, while 5 and 9 stay without being
// among the rights themselves.
TEST(FormDataSetTest, VisibleCommandsFollowRightsAndOfferedActions) {
  struct Row {
    const char* Name;
    std::initializer_list<int> Rights, Actions, Visible;
  };
  const Row rows[] = {
      {"no rights: only commands that need none", {}, {1, 2, 9, 13}, {9, 13}},
      {"rights for some record actions", {1, 4}, {1, 2, 3, 4, 5, 9}, {1, 4, 5, 9}},
      {"all record rights, few offered", {1, 2, 3, 4, 6, 8, 14}, {2, 4}, {2, 4}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    TMemList list;
    list.SetRights(MakeActionSet(row.Rights));
    list.SetActions(MakeActionSet(row.Actions));
    TActionSet visible = MakeActionSet(row.Visible);
    // In developer mode export is visible whatever the rights, so it is added to the expected set
    // and the table holds in either mode.
    if (DeveloperMode()) visible.set(actExport);
    for (int i = 0; i < list.GetActionControlCount(); ++i) {
      QObject* c = list.GetActionControl(i);
      const int action = TagAction(ControlTag(c));
      // Controls without an action are not governed by rights, so they are left out of the
      // comparison.
      if (action == 0) continue;
      EXPECT_EQ(GetComponentVisible(c), InActionSet(action, visible)) << c->objectName().toStdString();
    }
    EXPECT_TRUE(list.Command("BtnExit")->isVisible()) << "a control without an action is left alone";
  }
}

TEST(FormDataSetTest, OfferedActionsAreTheVisibleTopLevelCommands) {
  TMemList list;
  TActionSet all;
  list.GetActions(all);
  EXPECT_EQ(all, MakeActionSet({1, 2, 3, 4, 5, 6, 9, 13, 14}));
  // Actions is not recomputed by hiding a command. CollectActions reads the visibility again and
  // drops the hidden one, while the others stay.
  list.Command("BtnDelete")->setVisible(false);
  list.CollectActions();
  EXPECT_FALSE(InActionSet(actDelete, list.Actions));
  EXPECT_TRUE(InActionSet(actPrint, list.Actions));
}

// The states tell three groups apart: commands that work on a closed list, such as BtnFilter;
// those that need an open one, such as BtnAdd; and those that need a row, such as BtnChange.
// Switching the controls off overrides all three.
TEST(FormDataSetTest, CommandsAreEnabledByTheirGroup) {
  struct State {
    const char* Name;
    bool Open, Row, Enable;
    std::initializer_list<const char*> Enabled, Disabled;
  };
  const State states[] = {
      {"closed", false, false, true, {"BtnFilter", "BtnRefresh"}, {"BtnAdd", "BtnChange", "BtnSelect"}},
      {"open, empty", true, false, true, {"BtnAdd", "BtnFilter"}, {"BtnChange", "BtnDelete", "BtnSelect"}},
      {"open with a row", true, true, true, {"BtnAdd", "BtnChange", "BtnSelect", "BtnRefresh"}, {}},
      {"switched off", true, true, false, {}, {"BtnFilter", "BtnAdd", "BtnChange"}},
  };
  for (const State& s : states) {
    SCOPED_TRACE(s.Name);
    TMemList list;
    // Fill with no rows opens an empty table, while not calling it leaves the table closed. The
    // vector type is written out because both branches of the conditional need the same type, and
    // bare braces have none.
    if (s.Open) list.Fill(s.Row ? std::vector<std::pair<Variant, QString>>{{Variant(1), QStringLiteral("Один")}}
                                : std::vector<std::pair<Variant, QString>>{});
    list.EnableActionControls(s.Enable);
    for (const char* n : s.Enabled) EXPECT_TRUE(list.Command(n)->isEnabled()) << n;
    for (const char* n : s.Disabled) EXPECT_FALSE(list.Command(n)->isEnabled()) << n;
    // Menu items follow their own groups.
    EXPECT_EQ(list.nPrintAll->isEnabled(), s.Open && s.Enable);
    // Row is set only in states that are also open, so it need not be combined with Open here.
    EXPECT_EQ(list.nPrintRow->isEnabled(), s.Row && s.Enable);
  }
}

TEST(FormDataSetTest, CommandsAreFoundInMenusFirst) {
  TMemList list;
  // Two menu items carry the print action, nPrintAll and nPrintRow; the search gives the first of
  // them and not BtnPrint, the command that holds them.
  EXPECT_EQ(list.FindActionControl(actPrint), list.nPrintAll);
  EXPECT_EQ(list.FindActionControl(actChange), list.Command("BtnChange"));
  // Asking for no action must give nothing, although there are controls whose own action is 0.
  EXPECT_EQ(list.FindActionControl(actNone), nullptr);
  EXPECT_EQ(list.FindActionControl(actSort), nullptr);
  EXPECT_EQ(list.GetControlAction(list.BtnPrint), 0) << "a command with items runs none itself";
  EXPECT_EQ(list.GetControlAction(list.nPrintRow), actPrint);

  QAction* change = list.Command("BtnChange");
  change->setEnabled(false);
  EXPECT_FALSE(list.IsCommandAvailable(change));
  // ForcedCommand lets a command run although its control is disabled.
  list.ForcedCommand = true;
  EXPECT_TRUE(list.IsCommandAvailable(change));
}

// With integer keys, 0 stands for an empty list, for a null key and for a real key 0 alike, so
// code that reads 0 cannot tell these apart. The value keeps its integer type in each case.
TEST(FormDataSetTest, IntegerKeysReadZeroForNoRow) {
  struct Row {
    const char* Name;
    std::vector<std::pair<Variant, QString>> Rows;
    int Key;
  };
  const Row rows[] = {
      {"empty list", {}, 0},
      {"key 7", {{Variant(7), QStringLiteral("Семь")}}, 7},
      {"key 0", {{Variant(0), QStringLiteral("Ноль")}}, 0},
      {"null key", {{Variant::Null(), QStringLiteral("Пусто")}}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    TMemList list;
    list.Fill(row.Rows);
    const Variant key = list.CurrentKey();
    EXPECT_TRUE(key.IsIntegerType());
    EXPECT_EQ(key.ToInt(), row.Key);
  }

  TMemList list;
  // A null key is stored as integer 0 and leaves nothing to locate; the 7 below is remembered as a
  // pending search.
  list.LocateKey(Variant::Null());
  EXPECT_EQ(list.StoredKeyValue().ToInt(), 0);
  EXPECT_TRUE(list.StoredKeyValue().IsIntegerType());
  EXPECT_FALSE(list.LocatePending);
  list.LocateKey(Variant(7));
  EXPECT_TRUE(list.LocatePending);
}

TEST(FormDataSetTest, VariantKeysGiveValuesArraysOrNull) {
  TMemList list;
  // With variant keys a missing row reads as Null instead of 0, so it can be told from a row whose
  // key is 0.
  list.SetVariantKey(true);
  EXPECT_TRUE(list.StoredKeyValue().IsNull());
  EXPECT_TRUE(list.CurrentKey().IsNull()) << "closed list";
  list.Fill({{Variant(5), QStringLiteral("А")}, {Variant(7), QStringLiteral("Б")}});
  EXPECT_EQ(list.CurrentKey().ToInt(), 5);

  // Several key fields make the key an array in the order of the names: item 0 is Code and item 1
  // is Name. The high bound is the last index, so it is 1 for two fields.
  list.KeyFields = QStringLiteral("Code,Name");
  const Variant both = list.CurrentKey();
  ASSERT_TRUE(both.IsArray());
  EXPECT_EQ(both.ArrayHighBound(), 1);
  EXPECT_EQ(both.ArrayItem(1).ToString(), QStringLiteral("А"));

  // Two key fields are located with ";" between them, and the stored key is used up.
  list.LocateKey(Variant::Array({Variant(7), Variant(QStringLiteral("Б"))}));
  // The table still stands on Code 5, so finding 7 afterwards proves that the row was moved to.
  // Both parts of the key must match that row.
  list.RelocateByKeyFields();
  EXPECT_EQ(list.Table.FieldByName(QStringLiteral("Code"))->AsInteger(), 7);
  EXPECT_TRUE(list.StoredKeyValue().IsNull());
  EXPECT_FALSE(list.LocatePending);
}

// The key is asked for while the row still exists. From row 1 the next key is 2; from the last
// row, 3, there is no next one, so the previous key 2 is given; a single row has neither, which
// reads as integer 0.
TEST(FormDataSetTest, KeyAfterDeleteIsTheNextRowThenThePreviousThenNone) {
  TMemList list;
  list.Fill({{Variant(1), QStringLiteral("А")}, {Variant(2), QStringLiteral("Б")}, {Variant(3), QStringLiteral("В")}});
  Variant key;
  list.GetKeyAfterDelete(key);
  EXPECT_EQ(key.ToInt(), 2);
  list.Table.Last();
  list.GetKeyAfterDelete(key);
  EXPECT_EQ(key.ToInt(), 2);

  TMemList single;
  single.Fill({{Variant(9), QStringLiteral("Один")}});
  single.GetKeyAfterDelete(key);
  EXPECT_EQ(key.ToInt(), 0);
}

TEST(FormDataSetTest, WhereAndOrderTexts) {
  TMemList plain;
  QString text;
  plain.GetWhereClause(text);
  EXPECT_EQ(text, QString()) << "no filter condition, no WHERE";

  // The hook is shared by all lists and is used while a list is constructed. It is set just before
  // the filtered list and cleared right after it, so that lists made later get no filter.
  ListFilterHooks::CreateFilter = [](QObject* Owner) -> TCustomDBFlt* {
    auto* f = new TOneFieldFilter(Owner);
    f->Where = QStringLiteral("Sum > 0");
    return f;
  };
  TMemList filtered;
  ListFilterHooks::CreateFilter = nullptr;
  EXPECT_EQ(filtered.Flt->Title, QStringLiteral("Фильтр"));
  filtered.GetWhereClause(text);
  EXPECT_EQ(text, QStringLiteral("WHERE Sum > 0"));

  filtered.DefaultOrder = QStringLiteral("Code");
  filtered.GetOrderByClause(text);
  EXPECT_EQ(text, QStringLiteral("ORDER BY Code"));
  // The sort order offers the titled columns; once the user sorts, that order wins, and when
  // the user takes every item away the default is back.
  filtered.SortFieldsStale = true;
  // The stale mark makes this call collect the sortable columns again, each as title and field
  // name joined by ";".
  filtered.BuildQuery();
  EXPECT_EQ(filtered.Order->Fields(), (QStringList{QStringLiteral("Код;Code"), QStringLiteral("Наименование;Name")}));
  filtered.Order->SetOrderBy(QStringLiteral("Name"));
  // GetOrderBy gives the bare field list, whereas GetOrderByClause above puts the words ORDER BY
  // in front of it.
  filtered.GetOrderBy(text);
  EXPECT_TRUE(text.startsWith(QStringLiteral("Name"))) << text.toStdString();
  filtered.Order->SetOrderBy(QString());
  filtered.GetOrderBy(text);
  EXPECT_EQ(text, QStringLiteral("Code"));
}

TEST(FormDataSetTest, WithoutTheViewRightNothingOpens) {
  ScriptedPrompter prompter;
  // The refusal shows a message, so its answer must be queued before Execute is called.
  prompter.Answer(IDOK);
  TMemList list;
  list.SetRights(MakeActionSet({actAdd, actChange}));
  // For a window that is not modal, Execute returns to the caller instead of waiting for it to be
  // closed.
  list.NonModal = true;
  EXPECT_EQ(list.Execute(), 0);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Нет прав на просмотр")});
  EXPECT_FALSE(list.isVisible());
  EXPECT_FALSE(list.Table.Active());
  // The right is checked before any data is touched: the table was never opened, not opened and
  // then closed again.
  EXPECT_EQ(list.OpenCount, 0);
}

TEST(FormDataSetTest, CancelledFilterShowsNothing) {
  ListFilterHooks::CreateFilter = [](QObject* Owner) -> TCustomDBFlt* { return new TOneFieldFilter(Owner); };
  TMemList list;
  ListFilterHooks::CreateFilter = nullptr;
  list.KeepAskFilter = false;
  // Execute asks for the filter first. Nothing in this test confirms it, so the result is 0 and
  // the list never appears.
  list.AskFilter = true;
  list.NonModal = true;
  EXPECT_EQ(list.Execute(), 0);
  EXPECT_FALSE(list.isVisible());
}

// A list in an MDI frame is hidden when closed and shown again, the same window, when the main
// window asks the registry for it.
TEST(FormDataSetTest, ClosedMdiListIsKeptForReuse) {
  // The registry is shared by the process and may exist already, so it is created only when
  // missing.
  if (!FormList()) CreateFormList();
  QMainWindow main;
  auto* area = new QMdiArea(&main);
  main.setCentralWidget(area);
  main.show();
  // The main window must be known before the list is executed, so that the list can become a child
  // of its MDI area. It is a local here, so the pointer is cleared again at the end of the test.
  TAmbApplication::SetMainForm(&main);
  auto make = [](QWidget* Owner) -> QWidget* {
    auto* l = new TMemList(Owner);
    l->Fill({{Variant(1), QStringLiteral("А")}, {Variant(2), QStringLiteral("Б")}});
    return l;
  };
  QWidget* form = nullptr;
  // The result is true when the factory made a new window and false when an existing one was
  // found; the window itself comes back through the last argument.
  ASSERT_TRUE(FormList()->FindOrCreateForm(&main, QString::fromLatin1(TMemList::staticMetaObject.className()), make, 0, &main, false, form));
  // A QPointer turns null when its object is deleted, so the same variable can show first that the
  // window was kept and later that it was freed.
  QPointer<TMemList> list = static_cast<TMemList*>(form);
  list->NonModal = true;
  list->KeepQueryOpen = true;
  list->Execute();
  ASSERT_TRUE(list->IsMdiChild());
  EXPECT_TRUE(list->isVisible());
  // Moves from key 1 to key 2. A list that was filled anew would stand on 1, so the 2 found after
  // reopening shows that its state survived.
  list->Table.Next();

  list->MdiSubWindow()->close();
  QApplication::processEvents();
  ASSERT_FALSE(list.isNull()) << "kept, not freed";
  EXPECT_FALSE(list->isVisible());
  EXPECT_FALSE(list->MdiSubWindow()->isMinimized());

  QWidget* again = nullptr;
  EXPECT_FALSE(FormList()->FindOrCreateForm(&main, QString::fromLatin1(TMemList::staticMetaObject.className()), make, 0, &main, false, again));
  EXPECT_EQ(again, list.data());
  list->Execute();
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(list->CurrentKey().ToInt(), 2) << "with its state";

  // A window that must not be reused is freed by its close.
  list->CloseAction = caFree;
  list->FreeOnClose = true;
  list->MdiSubWindow()->close();
  QApplication::processEvents();
  // A deferred delete is not handled by processEvents when no event loop is running, so it is sent
  // explicitly before the pointer is checked.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(list.isNull());
  TAmbApplication::SetMainForm(nullptr);
}

TEST(FormDataSetTest, DetailFollowsItsMasterRecord) {
  // Declared before the detail list, so it is destroyed after it and the list never holds a record
  // that is gone.
  TFldsRec master;
  auto* code = AddRecField(&master, ftInteger, QStringLiteral("Code"));
  code->SetAsInteger(41);
  TMemList detail;
  auto* edit = new TTestFldEdit(QStringLiteral("Code"), &detail);
  detail.SetMasterField(QStringLiteral("Code"));
  detail.SetMasterRecord(&master);
  Variant key;
  detail.GetMasterKey(key);
  EXPECT_EQ(key.ToInt(), 41);
  EXPECT_EQ(detail.MasterKey.ToInt(), 41);
  EXPECT_EQ(edit->text(), QStringLiteral("41")) << "the window's field editors show the master record";
  // Changed after the list was attached: the key must be read from the record again and not be the
  // 41 remembered from the first call.
  code->SetAsInteger(42);
  detail.GetMasterKey(key);
  EXPECT_EQ(key.ToInt(), 42) << "the master's current value counts";
  // Only a record was given and no master window, so there is no mode to report.
  EXPECT_EQ(detail.GetMasterMode(), 0);
}

}  // namespace
