// The dependency catalogue on fixture tables: usage, unused rows, deletion for good and the
// replacement of one row by another; the small reference dialogs and the references menu.
#include "RefDepend.h"
#include "AmbFldRefLookup.h"
#include "AmbForm.h"
#include "CustomMainForm.h"
#include "FormReplaceSpr.h"
#include "GuiTest.h"
#include "MTable.h"
#include "RecSource.h"
#include "RefDialogs.h"
#include "RefMenu.h"
#include "RefTestSupport.h"
#include "ScriptedPrompter.h"
#include "gridStrings.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <map>

using amb::test::ScriptedPrompter;
using reftest::U;

namespace {

constexpr int kDepRef = 9411;
constexpr int kFreeRef = 9412;

// A reference on the fixture table dep_ref; remembers the mode BeforeWrite saw.
class TDepRef : public TRefClass {
public:
  using TRefClass::TRefClass;
  std::unique_ptr<TTableRec> CreateRecord() override {
    return CreateTableRec(GetDatabaseName(), QStringLiteral("dep_ref"), QStringLiteral("code"), QString());
  }
  void DefineFields() override {
    for (const QString& role : {RefRoleShifr, RefRoleName, RefRoleDel}) MapField(role, role);
  }
  void BeforeWrite(TTableRec* Rec, int Mode) override {
    (void)Rec;
    BeforeWriteModes << Mode;
  }
  QList<int> BeforeWriteModes;
};

// The same shape without catalogue rows.
class TFreeRef : public TDepRef {
public:
  using TDepRef::TDepRef;
  std::unique_ptr<TTableRec> CreateRecord() override {
    return CreateTableRec(GetDatabaseName(), QStringLiteral("dep_free"), QStringLiteral("code"), QString());
  }
};

void Press(QWidget* W, int K) {
  QTest::sendKeyEvent(QTest::Press, W, Qt::Key(K), QString(), Qt::NoModifier);
  QTest::sendKeyEvent(QTest::Release, W, Qt::Key(K), QString(), Qt::NoModifier);
}

void Activate(QWidget* W) {
  W->activateWindow();
  QApplication::setActiveWindow(W);
  (void)QTest::qWaitForWindowActive(W);
}

// dep_ref rows 1..5 and 7. Used: 1 (dep_a, dep_b under its condition, dep_c) and 2 (dep_a,
// dep_b); 3 is held by dep_b only in a row its condition leaves out. dep_c refuses the key 7,
// so a replacement by 7 fails in its last table.
class RefDependTest : public reftest::RefDbTest {
protected:
  void SetUp() override {
    RefDbTest::SetUp();
    Admin->Exec(QStringLiteral(
        "CREATE TABLE dep_ref (code INTEGER PRIMARY KEY, shifr VARCHAR(10), name VARCHAR(60), del SMALLINT DEFAULT 0);"
        "INSERT INTO dep_ref VALUES (1,'A','Альфа',0),(2,'B','Бета',0),(3,'C','Гамма',0),(4,'D','Дельта',0),"
        " (5,'E','Эпсилон',0),(7,'G','Сигма',0);"
        "CREATE TABLE dep_a (id INTEGER PRIMARY KEY, ref INTEGER, note VARCHAR(20));"
        "INSERT INTO dep_a VALUES (1,1,'a1'),(2,1,'a2'),(3,2,'a3');"
        "CREATE TABLE dep_b (id INTEGER PRIMARY KEY, refcode INTEGER, flag INTEGER);"
        "INSERT INTO dep_b VALUES (1,1,1),(2,2,2),(3,3,3),(4,1,3);"
        "CREATE TABLE dep_c (id INTEGER PRIMARY KEY, refcode INTEGER CHECK (refcode <> 7));"
        "INSERT INTO dep_c VALUES (1,1);"
        "CREATE TABLE dep_free (code INTEGER PRIMARY KEY, shifr VARCHAR(10), name VARCHAR(60), del SMALLINT);"
        "INSERT INTO dep_free VALUES (1,'A','Альфа',0);"
        "INSERT INTO AmbDepend VALUES ('dep_ref','code','dep_a','ref',NULL),"
        " ('DEP_REF','Code','dep_b','refcode','flag = 1 OR flag = 2'),"
        " ('dep_ref','code','dep_c','refcode',''),"
        " ('dep_ref','code','dep_missing','ref',NULL);"));
    reftest::EnsureRegistered(kDepRef, QStringLiteral("dep_ref"), U("Зависимый"), RefClassOf<TDepRef>());
    reftest::EnsureRegistered(kFreeRef, QStringLiteral("dep_free"), U("Свободный"), RefClassOf<TFreeRef>());
    Dep = static_cast<TDepRef*>(Ref(kDepRef));
    Rec = Dep->Record();
  }
  void TearDown() override {
    DefRecList().Clear();
    RefDialogHooks::RunSelectValue = nullptr;
    RefDialogHooks::RunSelectIndex = nullptr;
    RefDbTest::TearDown();
  }
  QString Column(const QString& Sql) {
    auto rows = Admin->Rows(Sql);
    QStringList out;
    for (const auto& r : rows) out << r.join(QLatin1Char('/'));
    return out.join(QLatin1Char(' '));
  }
  // Every dependent and reference row, to compare before and after.
  QString Snapshot() {
    return Column(QStringLiteral("SELECT code, coalesce(del, 0) FROM dep_ref ORDER BY code")) + " | " +
           Column(QStringLiteral("SELECT id, ref FROM dep_a ORDER BY id")) + " | " +
           Column(QStringLiteral("SELECT id, refcode, flag FROM dep_b ORDER BY id")) + " | " +
           Column(QStringLiteral("SELECT id, refcode FROM dep_c ORDER BY id"));
  }
  TDepRef* Dep = nullptr;
  TTableRec* Rec = nullptr;
};

// Closes the next modal window after noting its caption and, for a string list, its lines.
struct TModalSpy {
  QString Caption;
  QStringList Lines;
  void Arm() {
    amb::test::onModal([this](QWidget* W) {
      Caption = W->windowTitle();
      if (auto* list = qobject_cast<TgridStrings*>(W)) {
        TMTable* t = list->MTable;
        for (t->First(); !t->Eof(); t->Next()) Lines << t->FindField(QStringLiteral("Alias"))->AsString();
      }
      W->close();
    });
  }
};

}  // namespace

TEST_F(RefDependTest, CatalogueProbesAndUsageLines) {
  EXPECT_TRUE(Dep->HasDependTable());
  EXPECT_TRUE(Dep->HasDependencies()) << "the catalogue names tables ignoring case";
  EXPECT_FALSE(Ref(kFreeRef)->HasDependencies());

  TDefRec* def = DefRecList().Add();
  def->TableName = QStringLiteral("dep_a");
  def->Caption = U("Документы А");
  def->Fields.push_back({QStringLiteral("ref"), U("Справочник")});

  struct Row {
    const char* Name;
    int Key;
    bool FirstOnly;
    QStringList Lines;
  };
  const QString headA = U("***** Документы А.Справочник (dep_a.ref)");
  const Row rows[] = {
      {"all rows of key 1; dep_b's OR stays inside its condition", 1, false,
       {headA, "id 1, ref 1, note a1", "id 2, ref 1, note a2", "***** dep_b.refcode", "id 1, refcode 1, flag 1",
        "***** dep_c.refcode", "id 1, refcode 1"}},
      {"at most one row per table", 1, true,
       {headA, "id 1, ref 1, note a1", "***** dep_b.refcode", "id 1, refcode 1, flag 1", "***** dep_c.refcode",
        "id 1, refcode 1"}},
      {"key 2", 2, false, {headA, "id 3, ref 2, note a3", "***** dep_b.refcode", "id 2, refcode 2, flag 2"}},
      {"key 3 held only outside the condition", 3, false, {}},
      {"unused key", 4, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    ASSERT_TRUE(Rec->ReadByKey(row.Key));
    EXPECT_EQ(RefUsageLines(*Dep, *Rec, row.FirstOnly), row.Lines);
  }
}

TEST_F(RefDependTest, CatalogueIsReadOnlyForUsers) {
  EXPECT_EQ(Admin->Scalar(QStringLiteral("SELECT DstTbl || '.' || DstCol FROM AmbDepend WHERE SrcTbl = 'Employee'")),
            QStringLiteral("UsrList.EmpCode"));
  amb::pg::PgConnection user(amb::test::TestDatabase::Instance().ConnInfo(QStringLiteral("amb_t_user1")));
  EXPECT_NO_THROW(user.Exec(QStringLiteral("SELECT count(*) FROM AmbDepend")));
  EXPECT_ANY_THROW(user.Exec(QStringLiteral("INSERT INTO AmbDepend VALUES ('a','b','c','d',NULL)")));
  EXPECT_ANY_THROW(user.Exec(QStringLiteral("DELETE FROM AmbDepend")));
}

TEST_F(RefDependTest, ShowUsageAnswersAndShows) {
  ScriptedPrompter prompter;
  TModalSpy spy;
  ASSERT_TRUE(Rec->ReadByKey(1));
  spy.Arm();
  EXPECT_TRUE(ShowUsage(Dep, Rec, true));
  EXPECT_EQ(spy.Caption, U("Запись используется"));
  EXPECT_EQ(spy.Lines.size(), 6);

  ASSERT_TRUE(Rec->ReadByKey(4));
  prompter.Answer(IDOK);
  ShowRowUsage(*Dep, *Rec, false);
  EXPECT_EQ(prompter.Texts(), QStringList{U("Использование записи не найдено")});

  prompter.Clear();
  prompter.Answer(IDOK);
  auto* free = Ref(kFreeRef);
  ASSERT_TRUE(free->Record()->ReadByKey(1));
  EXPECT_TRUE(ShowUsage(free, free->Record(), false)) << "without catalogue rows a row counts as used";
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет зависимостей справочника!")});
}

TEST_F(RefDependTest, DependTableKeepsUsedKeysOnceAndFindsUnusedOnes) {
  ASSERT_TRUE(Dep->CreateDependTable());
  Dep->FillDependTable(true);
  TAmbQuery q;  // the temporary table lives on the reference's own session
  q.SetDatabaseName(Db->DatabaseName);
  q.SQL().SetText(QStringLiteral("SELECT id, nn FROM tmp_refdepend ORDER BY id"));
  q.Open();
  QStringList rows;
  for (q.First(); !q.Eof(); q.Next()) rows << q.Fields(0)->AsString() + "/" + q.Fields(1)->AsString();
  q.Close();
  EXPECT_EQ(rows, (QStringList{"1/2", "2/1"})) << "a key in several tables stays once, under its latest catalogue row";
  Dep->DropDependTable();

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    std::vector<Variant> keys = UnusedRefKeys(*Dep);
    QStringList got;
    for (const Variant& k : keys) got << k.ToString();
    got.sort();
    EXPECT_EQ(got, (QStringList{"3", "4", "5", "7"}));
  }
  EXPECT_TRUE(UnusedRefKeys(*Ref(kFreeRef)).empty()) << "no catalogue rows: marking is silent";
}

TEST_F(RefDependTest, MarkingSelectsUnusedRowsAndKeepsThePosition) {
  TAmbQuery list;
  list.SetDatabaseName(Db->DatabaseName);
  list.SQL().SetText(QStringLiteral("SELECT code, shifr, name FROM dep_ref ORDER BY code"));
  list.Open();
  list.Locate(QStringLiteral("code"), Variant(2), {});
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    QList<int> marked;
    MarkUnusedRows(*Dep, list, QStringLiteral("code"),
                   [&] { marked << list.FindField(QStringLiteral("code"))->AsInteger(); });
    std::sort(marked.begin(), marked.end());
    EXPECT_EQ(marked, (QList<int>{3, 4, 5, 7}));
    EXPECT_EQ(list.FindField(QStringLiteral("code"))->AsInteger(), 2);
  }
  QList<int> none;
  MarkUnusedRows(*Dep, list, QStringLiteral("nokey"), [&] { none << 1; });
  EXPECT_TRUE(none.isEmpty()) << "a list without the key column is not marked";
}

TEST_F(RefDependTest, DeletionForGoodStopsAtTheFirstUsedRow) {
  ScriptedPrompter prompter;
  QList<int> selected{4, 1, 5};
  int current = 0;
  TDestroyRowsSteps steps;
  steps.SelectedCount = [&] { return int(selected.size()); };
  steps.MakeFirstSelectedCurrent = [&] { current = selected.first(); };
  steps.ReloadCurrentRecord = [&] { return Rec->ReadByKey(current); };
  steps.UnselectCurrent = [&] { selected.removeAll(current); };
  const QString before = Snapshot();

  prompter.AnswerNo();
  EXPECT_EQ(DestroyMarkedRows(*Dep, *Rec, steps), TDestroyOutcome::Cancelled);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(prompter.Asked().value(0).Text, U("Отмеченные записи будут удалены навсегда!!! Удалять?"));
  EXPECT_EQ(prompter.Asked().value(0).Flags & 0xF00, 0x100) << "No is the default button";

  TModalSpy spy;
  spy.Arm();
  prompter.AnswerYes();
  EXPECT_EQ(DestroyMarkedRows(*Dep, *Rec, steps), TDestroyOutcome::Stopped);
  EXPECT_EQ(spy.Caption, U("Запись используется"));
  EXPECT_EQ(selected, (QList<int>{1, 5})) << "the used row and the rest stay selected";
  EXPECT_EQ(Column(QStringLiteral("SELECT code, del FROM dep_ref WHERE del <> 0 ORDER BY code")), QStringLiteral("4/2"));
  EXPECT_EQ(Column(QStringLiteral("SELECT count(*) FROM dep_ref")), QStringLiteral("6")) << "never a DELETE";
  EXPECT_EQ(Dep->BeforeWriteModes, QList<int>{3});

  // Without a selection the current row alone: refused while used, done when unused.
  selected.clear();
  prompter.AnswerYes();
  spy = TModalSpy();
  spy.Arm();
  current = 2;
  EXPECT_EQ(DestroyMarkedRows(*Dep, *Rec, steps), TDestroyOutcome::CurrentRefused);
  EXPECT_EQ(spy.Caption, U("Запись используется"));
  prompter.AnswerYes();
  current = 5;
  EXPECT_EQ(DestroyMarkedRows(*Dep, *Rec, steps), TDestroyOutcome::Finished);
  EXPECT_EQ(Column(QStringLiteral("SELECT code FROM dep_ref WHERE del = 2 ORDER BY code")), QStringLiteral("4 5"));
}

TEST_F(RefDependTest, ReplacementChangesEveryDependentRowAndNothingElse) {
  ScriptedPrompter prompter;
  ASSERT_TRUE(Rec->ReadByKey(1));
  EXPECT_TRUE(ReplaceRefKey(*Dep, *Rec, Variant(1), Variant(5), true));
  EXPECT_EQ(Snapshot(), QStringLiteral("1/2 2/0 3/0 4/0 5/0 7/0 | 1/5 2/5 3/2 | 1/5/1 2/2/2 3/3/3 4/1/3 | 1/5"))
      << "dep_b's row 2 (flag 2, another key) and row 4 (outside the condition) keep their keys";
  EXPECT_TRUE(prompter.Asked().isEmpty());
}

TEST_F(RefDependTest, ReplacementFailingHalfWayChangesNothing) {
  ScriptedPrompter prompter;
  // The reference row's own write is the last step of the transaction.
  Admin->Exec(QStringLiteral("ALTER TABLE dep_ref ADD CONSTRAINT dep_ref_keep2 CHECK (code <> 2 OR del <> 2)"));
  struct Row {
    const char* Name;
    int OldKey, NewKey;
  };
  for (const Row& row : {Row{"dep_c refuses the new key after dep_a and dep_b were updated", 1, 7},
                         Row{"the reference row refuses del 2 after every dependent table", 2, 4}}) {
    SCOPED_TRACE(row.Name);
    const QString before = Snapshot();
    ASSERT_TRUE(Rec->ReadByKey(row.OldKey));
    EXPECT_ANY_THROW(ReplaceRefKey(*Dep, *Rec, Variant(row.OldKey), Variant(row.NewKey), false));
    EXPECT_EQ(Snapshot(), before);
  }
  // The connection is usable again and outside any transaction.
  EXPECT_TRUE(ReplaceRefKey(*Dep, *Rec, Variant(3), Variant(5), false));
  EXPECT_EQ(Column(QStringLiteral("SELECT del FROM dep_ref WHERE code = 3")), QStringLiteral("2"));
  EXPECT_EQ(Column(QStringLiteral("SELECT refcode FROM dep_b WHERE id = 3")), QStringLiteral("3"));

  const QString now = Snapshot();
  prompter.Answer(IDOK);
  EXPECT_FALSE(ReplaceRefKey(*Dep, *Rec, Variant(4), Variant(4), false));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Запись на саму себя не меняем")});
  EXPECT_EQ(Snapshot(), now);
  Admin->Exec(QStringLiteral("INSERT INTO dep_a VALUES (9, NULL, 'no key')"));
  const QString withNull = Snapshot();
  EXPECT_FALSE(ReplaceRefKey(*Dep, *Rec, Variant::Null(), Variant(5), false));
  EXPECT_FALSE(ReplaceRefKey(*Dep, *Rec, Variant(4), Variant::Null(), false));
  EXPECT_EQ(Snapshot(), withNull) << "an empty key on either side changes nothing";
}

TEST_F(RefDependTest, ReplaceWindowRunsTheWholeAction) {
  ScriptedPrompter prompter;
  int reloads = 0;
  auto reload = [&] {
    ++reloads;
    return Rec->ReadByKey(1);
  };
  const QString before = Snapshot();

  // OK without a new value: the row would replace itself.
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormReplaceSpr*>(W);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), U("Замена "));
    EXPECT_FALSE(f->EOldCode->isEnabled());
    EXPECT_EQ(f->EOldCode->text(), QStringLiteral("A"));
    EXPECT_EQ(f->ENewCode->text(), QStringLiteral("A"));
    EXPECT_EQ(f->ENewCode->width(), f->BtnOk->width()) << "the name display starts beside an edit as wide as OK";
    amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/reference-replace.png"));
    Press(f, Qt::Key_F2);
  });
  prompter.Answer(IDOK);
  EXPECT_FALSE(RunReplaceInAllTables(*Dep, *Rec, reload));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Запись на саму себя не меняем")});

  // Cancel ends quietly.
  amb::test::onModal([](QWidget* W) { Press(W, Qt::Key_F10); });
  EXPECT_FALSE(RunReplaceInAllTables(*Dep, *Rec, reload));

  // A new value, then No, then Yes.
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    prompter.Clear();
    amb::test::onModal([](QWidget* W) {
      auto* f = qobject_cast<TFormReplaceSpr*>(W);
      ASSERT_TRUE(f);
      Activate(f);
      f->ENewCode->setFocus();
      f->ENewCode->selectAll();
      amb::test::typeText(f->ENewCode, QStringLiteral("E"));
      Press(f->ENewCode, Qt::Key_F2);
    });
    prompter.Answer(answer);
    EXPECT_EQ(RunReplaceInAllTables(*Dep, *Rec, reload), answer == IDYES);
    EXPECT_EQ(prompter.Texts(), QStringList{U("Запись для A удалится навсегда, вы уверены, что хотите заменить ее?")});
    if (answer == IDNO) {
      EXPECT_EQ(Snapshot(), before);
    }
  }
  EXPECT_EQ(Column(QStringLiteral("SELECT ref FROM dep_a ORDER BY id")), QStringLiteral("5 5 2"));
  EXPECT_EQ(Column(QStringLiteral("SELECT del FROM dep_ref WHERE code = 1")), QStringLiteral("2"));
  EXPECT_EQ(reloads, 4);
}

// ---- dialogs ----

TEST_F(RefDependTest, ValueSelectionWindowOkAndCancel) {
  ScriptedPrompter prompter;
  InstallRefDialogHooks();
  Variant key(1);
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormRefSelect*>(W);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), U("Выбор улицы"));
    EXPECT_EQ(f->LRef->text(), U("Значение:"));
    EXPECT_EQ(f->BtnOk->text(), U("Выбрать"));
    EXPECT_EQ(f->ERef->text(), QStringLiteral("A"));
    Activate(f);
    amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/reference-select.png"));
    f->ERef->setFocus();
    f->ERef->selectAll();
    amb::test::typeText(f->ERef, QStringLiteral("B"));
    Press(f->ERef, Qt::Key_F2);
  });
  EXPECT_TRUE(SelectRefValue(kDepRef, U("Выбор улицы"), U("Значение:"), true, key));
  EXPECT_EQ(key.ToInt(), 2);

  amb::test::onModal([](QWidget* W) {
    EXPECT_EQ(W->windowTitle(), QStringLiteral(" ")) << "an empty caption is a blank";
    Press(W, Qt::Key_F10);
  });
  EXPECT_FALSE(SelectRefValue(kDepRef, QString(), U("Значение:"), true, key));
  EXPECT_EQ(key.ToInt(), 2) << "cancel leaves the key";
  EXPECT_TRUE(prompter.Asked().isEmpty());
}

TEST_F(RefDependTest, IndexSelectionDialogOkAndCancel) {
  InstallRefDialogHooks();
  const QStringList items{U("Первый"), U("Второй"), U("Третий")};
  int index = 1;
  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormIndexSelect*>(W);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), U("Индекс"));
    EXPECT_EQ(f->LIndex->text(), U("Выберите индекс:"));
    EXPECT_EQ(f->EIndex->currentIndex(), 1);
    EXPECT_FALSE(f->EIndex->isEditable());
    amb::test::grabPng(f, amb::test::screensFolder() + QStringLiteral("/index-select.png"));
    f->EIndex->setCurrentIndex(2);
    Press(f, Qt::Key_F2);
  });
  EXPECT_TRUE(SelectIndex(U("Индекс"), U("Выберите индекс:"), items, false, index));
  EXPECT_EQ(index, 2);

  amb::test::onModal([](QWidget* W) {
    auto* f = qobject_cast<TFormIndexSelect*>(W);
    ASSERT_TRUE(f);
    f->EIndex->setCurrentIndex(0);
    Press(f, Qt::Key_F10);
  });
  EXPECT_FALSE(SelectIndex(U("Индекс"), U("Выберите индекс:"), items, false, index));
  EXPECT_EQ(index, 2) << "cancel leaves the index";
}

// ---- the references menu ----

TEST_F(RefDependTest, ReferencesMenuOpensEveryRegisteredReference) {
  std::vector<std::pair<int, bool>> opened;
  TRefClass::RunSelectWindow = [&](TRefClass& R, const TRefSelectRequest& Request) {
    opened.emplace_back(R.GetNumber(), Request.Modal);
    return Variant(0);
  };
  InstallRefHooks();
  TCustomMainForm form;
  AddReferencesMenu(&form);
  AddReferencesMenu(&form);
  for (const int number : RegisteredRefNumbers()) {
    SCOPED_TRACE(number);
    int items = 0;
    for (QAction* a : form.NMFRef->actions())
      if (a->property("tag").toInt() == number) ++items;
    EXPECT_EQ(items, 1) << "every registered reference once";
  }
  EXPECT_TRUE(form.FindRefMenuItem(kDepRef));
  EXPECT_FALSE(form.FindRefMenuItem(5)) << "a number without a class has no item";
  QAction* item = form.FindRefMenuItem(kDepRef);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->text(), U("Зависимый"));
  item->trigger();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, kDepRef);
  EXPECT_FALSE(opened[0].second) << "the list window opens, not a selector";
}
