#include "AliasFile.h"
#include "AmbDatabase.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include "UsrRights.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// A rights tree in memory: rights made by kind under a root, without a database.
struct Tree {
  TUsrRights Root;
  TUsrRight* Add(int kind, const QString& name, const QString& varlst, const QString& value,
                 TUsrRightsList* list = nullptr) {
    TUsrRight* r = (list ? list : &Root)->AddKind(kind);
    r->LoadFromRow(name, kind == 0, 0, varlst, value, QString());
    return r;
  }
};

QString IndicesText(const TSetOfRight& r) { return r.Indices.GetCommaText(); }

}  // namespace

// A set right keeps the allowed parts of its text in the order given, with their indices.
TEST(UsrRights, SetRightTextAndIndices) {
  struct Row {
    const char* Text;
    const char* Kept;
    const char* Indices;
    int IntValue;
  };
  const Row rows[] = {
      {"C;X;A", "C;A", "2,0", 2}, {"B", "B", "1", 1},  {"", "", "", -1},
      {"X;;Y", "", "", -1},       {"a;c", "a;c", "0,2", 2}, {"A;B;C", "A;B;C", "0,1,2", 3},
  };
  for (const Row& row : rows) {
    Tree t;
    auto* r = static_cast<TSetOfRight*>(t.Add(3, QStringLiteral("S"), QStringLiteral("A;B;C"), QString::fromUtf8(row.Text)));
    EXPECT_EQ(r->Text, QString::fromUtf8(row.Kept)) << row.Text;
    EXPECT_EQ(IndicesText(*r), QString::fromUtf8(row.Indices)) << row.Text;
    EXPECT_EQ(r->GetIntValue(), row.IntValue) << row.Text;
  }
}

// Turning single values of a set right on and off rewrites its text in list order.
TEST(UsrRights, SetRightValueAt) {
  Tree t;
  auto* r = static_cast<TSetOfRight*>(t.Add(3, QStringLiteral("S"), QStringLiteral("A;B;C"), QStringLiteral("C")));
  r->SetValueAt(QStringLiteral("A"), true);
  EXPECT_EQ(r->Text, QStringLiteral("A;C"));
  EXPECT_TRUE(r->IsIn(QStringLiteral("a")));
  r->SetValueAt(QStringLiteral("C"), false);
  EXPECT_EQ(r->Text, QStringLiteral("A"));
  EXPECT_EQ(r->GetIntValue(), 0);
  r->SetAsInteger(2);
  EXPECT_EQ(r->Text, QStringLiteral("C"));
}

// The value of each kind as Boolean, integer, text and membership.
TEST(UsrRights, KindsReadTheirValues) {
  struct Row {
    int Kind;
    const char* VarList;
    const char* Value;
    bool AsBoolean;
    int AsInteger;
    const char* AsString;
    const char* IsInYes;  // the probe for IsIn
    bool IsIn;
  };
  const Row rows[] = {
      {1, "", "Да", true, 1, "Да", "True", true},
      {1, "", "Нет", false, 0, "Нет", "0", true},
      {1, "", "да", false, 0, "Нет", "Да", false},
      {2, "Нет;Просмотр;Изменение", "Изменение", true, 2, "Изменение", "изменение", true},
      {2, "Нет;Просмотр;Изменение", "Чужое", false, 0, "", "Нет", true},
      {4, "", "42", true, 42, "42", "4", true},
      {4, "", "abc", false, 0, "abc", "B", true},
      {5, "x;y", "7", true, 7, "7", "z", false},
  };
  for (const Row& row : rows) {
    Tree t;
    TUsrRight* r = t.Add(row.Kind, QStringLiteral("R"), QString::fromUtf8(row.VarList), QString::fromUtf8(row.Value));
    const QString name = QStringLiteral("kind %1 value %2").arg(row.Kind).arg(QString::fromUtf8(row.Value));
    EXPECT_EQ(r->GetAsBoolean(), row.AsBoolean) << name.toStdString();
    EXPECT_EQ(r->GetAsInteger(), row.AsInteger) << name.toStdString();
    EXPECT_EQ(r->GetAsString(), QString::fromUtf8(row.AsString)) << name.toStdString();
    EXPECT_EQ(r->IsIn(QString::fromUtf8(row.IsInYes)), row.IsIn) << name.toStdString();
  }
  // A Boolean right's allowed values are fixed, whatever the definition says.
  Tree t;
  TUsrRight* b = t.Add(1, QStringLiteral("B"), QStringLiteral("x;y;z"), QStringLiteral("Да"));
  EXPECT_EQ(b->VarList(), (QStringList{QStringLiteral("Нет"), QStringLiteral("Да")}));
  EXPECT_EQ(b->GetDisplayText(), QStringLiteral("\"Да\""));
  // A text right removes the first occurrence ignoring case and appends.
  TUsrRight* s = t.Add(4, QStringLiteral("S"), QString(), QStringLiteral("abcABC"));
  s->SetValueAt(QStringLiteral("ABC"), false);
  EXPECT_EQ(s->Text, QStringLiteral("ABC"));
  s->SetValueAt(QStringLiteral("x"), true);
  EXPECT_EQ(s->Text, QStringLiteral("ABCx"));
}

// Window actions from a right: a level by its number, a set by its named actions; add brings
// copy with it.
TEST(UsrRights, RightToAccessSet) {
  struct Row {
    int Kind;
    const char* Value;
    std::vector<int> Actions;
  };
  const char* levels = "Нет;Просмотр;Добавление;Изменение;Удаление";
  const char* named = "Просмотр;Добавление;Изменение;Удаление;Импорт;Экспорт;Печать";
  const Row rows[] = {
      {2, "Нет", {}},
      {2, "Просмотр", {4}},
      {2, "Добавление", {1, 4, 8}},
      {2, "Изменение", {1, 2, 4, 8}},
      {2, "Удаление", {1, 2, 3, 4, 8}},
      {3, "Просмотр;Печать", {4, 6}},
      {3, "Импорт;Экспорт;Добавление", {1, 8, 14, 15}},
      {1, "Да", {4}},
      {4, "text", {}},
  };
  for (const Row& row : rows) {
    Tree t;
    TUsrRight* r = t.Add(row.Kind, QStringLiteral("R"), QString::fromUtf8(row.Kind == 3 ? named : levels),
                         QString::fromUtf8(row.Value));
    TActionSet actions;
    RightToAccessSet(r, actions);
    std::vector<int> got;
    for (int i = 0; i < 256; ++i)
      if (actions.test(size_t(i))) got.push_back(i);
    EXPECT_EQ(got, row.Actions) << row.Kind << " " << row.Value;
  }
  TActionSet none;
  none.set(5);
  RightToAccessSet(nullptr, none);
  EXPECT_TRUE(none.none());
}

// A group path finds the right below its groups, with or without a leading backslash.
TEST(UsrRights, FindRightByPath) {
  Tree t;
  TUsrRight* docs = t.Add(0, QStringLiteral("Документы"), QString(), QString());
  TUsrRight* bank = t.Add(0, QStringLiteral("Банк"), QString(), QString(), &docs->SubRights());
  TUsrRight* plp = t.Add(1, QStringLiteral("Платежки"), QString(), QStringLiteral("Да"), &bank->SubRights());
  TUsrRight* top = t.Add(1, QStringLiteral("Верх"), QString(), QStringLiteral("Да"));
  struct Row {
    const char* Group;
    const char* Name;
    TUsrRight* Expected;
  };
  const Row rows[] = {
      {"Документы\\Банк", "Платежки", plp}, {"\\Документы\\Банк", "Платежки", plp},
      {"документы\\БАНК", "платежки", plp}, {"", "Верх", top},
      {"\\", "Верх", top},                  {"Документы", "Банк", bank},
      {"Документы", "Платежки", nullptr},   {"Нет\\Банк", "Платежки", nullptr},
  };
  for (const Row& row : rows)
    EXPECT_EQ(t.Root.FindRight(QString::fromUtf8(row.Group), QString::fromUtf8(row.Name)), row.Expected)
        << row.Group << " / " << row.Name;
  EXPECT_EQ(plp->GetPath(), QStringLiteral("Документы\\Банк"));
  EXPECT_EQ(top->GetPath(), QString());
}

namespace {

struct Listener {
  int Calls = 0;
  void OnRights(TUsrRights&) { ++Calls; }
  void Throw(TUsrRights&) { throw EAmbError(QStringLiteral("handler failed")); }
};

// Rights of the test database read as one user with an optional group.
class RightsDbTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto& tdb = amb::test::TestDatabase::Instance();
    CloseAliasesFile();
    FAdmin = std::make_unique<amb::pg::PgConnection>(tdb.ConnInfo());
    FAdmin->Exec(QStringLiteral(
        "DELETE FROM UsrRights; DELETE FROM DefRights; DELETE FROM UsrList;"
        "INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES"
        " (1, 'Документы', '', 0, NULL, NULL, 1),"
        " (2, 'Банк', 'Документы', 0, NULL, NULL, 1),"
        " (3, 'Уровень', 'Документы\\Банк', 2, 'Нет;Просмотр;Добавление;Изменение', 'Просмотр', 0),"
        " (4, 'Печать', 'Документы', 1, NULL, 'Нет', 0),"
        " (5, 'Подпись', 'Документы', 4, NULL, 'по умолчанию', 0),"
        " (6, 'Сироты', 'Нет\\Такой', 1, NULL, 'Да', 0),"
        " (7, 'Чудо', '', 9, NULL, NULL, 0),"
        " (8, 'Операции', 'Документы', 3, 'Просмотр;Добавление;Изменение', 'Просмотр', 0);"
        "INSERT INTO UsrRights (usr, defcode, value) VALUES"
        " (10, 4, 'Нет'),"               // the user's own value
        " (20, 4, 'Да'),"                // the group's value under the user's own
        " (20, 3, 'Изменение'),"         // the group's value over the default
        " (20, 5, ' '),"                 // a blank group value keeps the default
        " (20, 8, 'Изменение;Просмотр')"));
    FDb = std::make_unique<TAmbVirtualDatabase>();
    FDb->DatabaseName = QStringLiteral("RightsDb");
    FDb->SetAliasName(QStringLiteral("Test"));
    FDb->Open();
  }
  void TearDown() override {
    FRights.SetActive(false);
    FDb.reset();
    FreeCurrentDatabase();
  }
  void Load(int user, int group, bool userIsGroup) {
    FRights.SetActive(false);
    FRights.SetDatabaseName(QStringLiteral("RightsDb"));
    FRights.SetUser(user);
    FRights.SetGroup(group);
    FRights.SetUserIsGroup(userIsGroup);
    FRights.SetActive(true);
  }
  QString Value(const char* group, const char* name) {
    TUsrRight* r = FRights.FindRight(QString::fromUtf8(group), QString::fromUtf8(name));
    return r ? r->GetAsString() : QStringLiteral("<missing>");
  }
  std::unique_ptr<amb::pg::PgConnection> FAdmin;
  std::unique_ptr<TAmbVirtualDatabase> FDb;
  TUsrRights FRights;
};

}  // namespace

// The user's own value, else the group's non-blank value, else the definition's default; a
// user who is a group takes no group values.
TEST_F(RightsDbTest, GroupOverlay) {
  struct Row {
    const char* Case;
    int User, Group;
    bool UserIsGroup;
    const char* Level;
    const char* Print;
    const char* Sign;
    const char* Ops;
  };
  const Row rows[] = {
      {"user with group", 10, 20, false, "Изменение", "Нет", "по умолчанию", "Изменение;Просмотр"},
      {"no rows, no group", 30, 0, false, "Просмотр", "Нет", "по умолчанию", "Просмотр"},
      {"group of its own", 10, 20, true, "Просмотр", "Нет", "по умолчанию", "Просмотр"},
      {"only the group", 30, 20, false, "Изменение", "Да", "по умолчанию", "Изменение;Просмотр"},
  };
  for (const Row& row : rows) {
    Load(row.User, row.Group, row.UserIsGroup);
    EXPECT_EQ(Value("Документы\\Банк", "Уровень"), QString::fromUtf8(row.Level)) << row.Case;
    EXPECT_EQ(Value("Документы", "Печать"), QString::fromUtf8(row.Print)) << row.Case;
    EXPECT_EQ(Value("Документы", "Подпись"), QString::fromUtf8(row.Sign)) << row.Case;
    EXPECT_EQ(Value("Документы", "Операции"), QString::fromUtf8(row.Ops)) << row.Case;
  }
  // Orphans and unknown kinds are skipped; the tree has its two groups on top.
  EXPECT_EQ(FRights.Count(), 1);
  EXPECT_EQ(FRights.FindRight(QString(), QStringLiteral("Чудо")), nullptr);
  EXPECT_EQ(FRights.FindRight(QStringLiteral("Нет\\Такой"), QStringLiteral("Сироты")), nullptr);
  EXPECT_THROW(FRights.SetUser(1), EAmbError);
}

// Handlers hear every load in order of registration, each (handler, owner) pair once; a failing
// handler neither stops the load nor the others.
TEST_F(RightsDbTest, NotifyHandlers) {
  Listener a, b, bad;
  const auto on = &RightsNotifyOf<Listener, &Listener::OnRights>;
  FRights.AddNotify(on, &a);
  FRights.AddNotify(&RightsNotifyOf<Listener, &Listener::Throw>, &bad);
  FRights.AddNotify(on, &b);
  Load(10, 0, false);
  EXPECT_EQ(a.Calls, 1);
  EXPECT_EQ(b.Calls, 1);
  EXPECT_TRUE(FRights.Active());
  FRights.RemoveNotify(on, &a);
  Load(10, 0, false);
  EXPECT_EQ(a.Calls, 1);
  EXPECT_EQ(b.Calls, 2);
  // Registered while loaded: called at once.
  Listener c;
  FRights.AddNotify(on, &c);
  EXPECT_EQ(c.Calls, 1);
  FRights.RemoveNotify(on, &c);
  FRights.RemoveNotify(on, &c);
  EXPECT_EQ(FRights.NotifyList().Count(), 2);
}

TEST_F(RightsDbTest, ActivationNeedsAnOpenDatabase) {
  FRights.SetDatabaseName(QString());
  try {
    FRights.SetActive(true);
    FAIL();
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Не определено наименование базы данных"));
  }
  FRights.SetDatabaseName(QStringLiteral("Другая"));
  try {
    FRights.SetActive(true);
    FAIL();
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Не найдена база данных \"Другая\""));
  }
  EXPECT_FALSE(FRights.Active());
}

// The main database loads the user's rights when it connects and drops them when it closes.
TEST_F(RightsDbTest, LoadedOnConnect) {
  FAdmin->Exec(QStringLiteral("INSERT INTO UsrList (UsrCode, UsrName) VALUES (10, 'amb_t_admin')"));
  TAmbDatabase* db = CurrentDatabase();
  db->SetAliasName(QStringLiteral("Test"));
  db->Open();
  TUsrRights& rights = db->Rights();
  EXPECT_TRUE(rights.Active());
  EXPECT_EQ(rights.User(), 10);
  ASSERT_NE(rights.FindRight(QStringLiteral("Документы"), QStringLiteral("Печать")), nullptr);
  EXPECT_EQ(rights.FindRight(QStringLiteral("Документы"), QStringLiteral("Печать"))->GetAsString(), QStringLiteral("Нет"));
  EXPECT_EQ(rights.FindRight(QStringLiteral("Документы\\Банк"), QStringLiteral("Уровень"))->GetIntValue(), 1);
  db->Close();
  EXPECT_FALSE(rights.Active());
  EXPECT_EQ(rights.Count(), 0);
  FreeCurrentDatabase();
}
