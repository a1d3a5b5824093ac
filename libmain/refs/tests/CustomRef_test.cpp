// Roles, SQL fragments, rights and user settings of a reference description.
#include "AmbApplication.h"
#include "AmbSqlIniFile.h"
#include "CustomMainForm.h"
#include "RefTestSupport.h"
#include "ScriptedPrompter.h"

using reftest::TMemGrpRef;
using reftest::TMemRef;
using reftest::U;

namespace {

// The memory reference with an integer code column.
class TMemNumRef : public TMemRef {
public:
  using TMemRef::TMemRef;
  std::unique_ptr<TTableRec> CreateRecord() override {
    auto rec = std::make_unique<TTableRec>();
    rec->SetRecName(QStringLiteral("numref"));
    rec->DeclareFields({"code INT", "shifr INT", "name VARCHAR(100)"});
    rec->SetKeyFields(QStringLiteral("code"), QString());
    return rec;
  }
};

// A rights tree in memory: the group "Справочники" with the given rights.
struct RightsTree {
  TUsrRights Root;
  TUsrRight* Group;
  RightsTree() {
    Group = Root.AddKind(0);
    Group->LoadFromRow(U("Справочники"), true, 0, QString(), QString(), QString());
  }
  void Add(int Kind, const QString& Name, const QString& VarList, const QString& Value) {
    TUsrRight* r = Group->SubRights().AddKind(Kind);
    r->LoadFromRow(Name, false, 0, VarList, Value, QString());
  }
};

std::vector<int> Actions(const TCustomRef& Ref) {
  TActionSet set;
  Ref.GetRights(set);
  std::vector<int> list;
  for (int i = 0; i < 256; ++i)
    if (set.test(size_t(i))) list.push_back(i);
  return list;
}

}  // namespace

// Roles resolve to columns, with the code falling back to the key and column names passing
// through; only mapped roles get captions; fragments come out of the roles and the alias.
TEST(CustomRef, RolesAndFragments) {
  TRefListClass list(nullptr);
  TMemRef* ref = TCustomRef::Create<TMemRef>(&list, QStringLiteral("memref"), U("Памятка"));
  struct Row {
    const char* Role;
    const char* Column;
  };
  const Row rows[] = {
      {"code", "code"}, {"SHIFR", "shifr"}, {"name", "name"}, {"del", "del"},
      {"note", "note"},      // a column that is no role
      {"nosuch", ""},        // neither role nor column
      {"path", ""},          // a role without a pair, though the record has the column
      {"type", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(ref->FieldName(U(row.Role)), U(row.Column)) << row.Role;
  EXPECT_EQ(ref->GetFieldCaption(RefRoleShifr), U("Шифр"));
  EXPECT_EQ(ref->GetFieldCaption(RefRoleName), U("Наименование"));
  EXPECT_EQ(ref->GetFieldCaption(RefRoleDel), U("Удаленные"));
  EXPECT_EQ(ref->GetFieldCaption(RefRolePath), QString());
  EXPECT_EQ(ref->GetFieldValue(RefRolePath), Variant(0));
  EXPECT_EQ(ref->GetCaption(), U("Памятка"));

  EXPECT_EQ(ref->GetJoin(QStringLiteral("s"), QStringLiteral("d.x")), QStringLiteral("LEFT OUTER JOIN memref s ON d.x=s.code"));
  EXPECT_EQ(ref->GetInnerJoin(QStringLiteral("s"), QStringLiteral("d.x")), QStringLiteral("JOIN memref s ON d.x=s.code"));
  EXPECT_EQ(ref->NameSelectItem(QStringLiteral("s")), QStringLiteral("s.name sName"));
  EXPECT_EQ(ref->NameSelectExpr(QStringLiteral("DISTINCT"), QStringLiteral("m.")), QStringLiteral("DISTINCT m.name"));
  EXPECT_EQ(ref->GetTableRef(), QStringLiteral("memref m"));
  EXPECT_EQ(ref->GetNameExpr(), QStringLiteral("m.name"));
  EXPECT_EQ(ref->GetBaseWhere(), QStringLiteral("COALESCE(m.del,0)<>2"));
  ref->BaseWhere = QStringLiteral("m.note='x'");
  EXPECT_EQ(ref->GetBaseWhere(), QStringLiteral("m.note='x' AND COALESCE(m.del,0)<>2"));
  ref->BaseWhere.clear();

  // Codes split at commas, starred ends become LIKE ends, plain values equalities; all ignoring
  // case. Exact keeps the text whole.
  QString where;
  ref->GetSearchCondition(true, QStringLiteral("A*,b_1"), where, false, false);
  EXPECT_EQ(where, QStringLiteral("COALESCE(m.del,0)=0 AND (((m.shifr ILIKE 'A%' ESCAPE '\\')) OR "
                                  "((upper(m.shifr)=upper('b_1')))) AND COALESCE(m.del,0)<>2"));
  ref->GetSearchCondition(false, QStringLiteral("a,b"), where, true, true);
  EXPECT_EQ(where, QStringLiteral("((upper(m.name)=upper('a,b'))) AND COALESCE(m.del,0)<>2"));

  // Unmapping: a missing column keeps the pair, an empty one drops it; duplicates are allowed
  // once neither code nor name is left.
  ref->SetAllowDuplicates(false);
  ref->MapField(RefRoleName, QStringLiteral("nosuch"));
  EXPECT_EQ(ref->FieldName(RefRoleName), QStringLiteral("name"));
  ref->MapField(RefRoleName, QString());
  EXPECT_FALSE(ref->GetAllowDuplicates());
  ref->MapField(RefRoleShifr, QString());
  EXPECT_TRUE(ref->GetAllowDuplicates());

  // An integer code is compared as a number; text that is no number adds no condition.
  TMemNumRef* num = TCustomRef::Create<TMemNumRef>(&list, QStringLiteral("numref"), U("Числа"));
  EXPECT_TRUE(num->NumericShifr);
  num->GetSearchCondition(true, QStringLiteral(" 12 "), where, true, true);
  EXPECT_EQ(where, QStringLiteral("(m.shifr=12)"));
  num->GetSearchCondition(true, QStringLiteral("12*"), where, true, true);
  EXPECT_EQ(where, QString());
}

// Levels 0 to 4 and an explicit set decide the window's actions and what an edit window may
// do; refusals say "Нет доступа!".
TEST(CustomRef, AccessLevels) {
  const QString levels = U("Нет;Просмотр;Добавление;Изменение;Удаление");
  const QString named = U("Просмотр;Добавление;Изменение;Удаление;Импорт;Экспорт;Печать");
  struct Row {
    int Kind;
    const char* Value;
    int Level;
    std::vector<int> Actions;
    int Modes[5];  // what modes 1, 2, 3, 4, 8 become; 0 = refused
  };
  const Row rows[] = {
      {2, "Нет", 0, {5, 6, 9, 10, 13, 14}, {0, 0, 0, 0, 0}},  // the window itself is refused
      {2, "Просмотр", 1, {4, 5, 6, 9, 10, 13, 14}, {0, 4, 4, 4, 0}},
      {2, "Добавление", 2, {1, 4, 5, 6, 8, 9, 10, 13, 14}, {1, 4, 4, 4, 8}},
      {2, "Изменение", 3, {1, 2, 4, 5, 6, 8, 9, 10, 13, 14}, {1, 2, 4, 4, 8}},
      {2, "Удаление", 4, {1, 2, 3, 4, 5, 6, 8, 9, 10, 13, 14}, {1, 2, 3, 4, 8}},
      {3, "Просмотр;Импорт;Печать", 255, {4, 6}, {1, 2, 3, 4, 8}},
  };
  TRefListClass list(nullptr);
  TMemRef* ref = TCustomRef::Create<TMemRef>(&list, QStringLiteral("memref"), U("Улицы"));
  EXPECT_EQ(ref->GetAccessLevel(), 4);
  amb::test::ScriptedPrompter prompter;
  for (const Row& row : rows) {
    RightsTree tree;
    tree.Add(row.Kind, U("Улицы"), row.Kind == 3 ? named : levels, U(row.Value));
    ref->RegisterRights(tree.Root);
    EXPECT_EQ(ref->GetAccessLevel(), row.Level) << row.Value;
    EXPECT_EQ(Actions(*ref), row.Actions) << row.Value;
    const int modes[5] = {1, 2, 3, 4, 8};
    for (int i = 0; i < 5; ++i) {
      int mode = modes[i];
      if (row.Modes[i] == 0) prompter.Answer(IDOK);
      const bool allowed = ref->CheckAccess(mode);
      EXPECT_EQ(allowed ? mode : 0, row.Modes[i]) << row.Value << " mode " << modes[i];
    }
  }
  EXPECT_EQ(prompter.Pending(), 0);
  for (const QString& text : prompter.Texts()) EXPECT_EQ(text, U("Нет доступа!"));
  EXPECT_FALSE(prompter.Texts().isEmpty());
}

// The destroy right (either name) lets deleted rows show; the condition is added once.
TEST(CustomRef, DestroyRightShowsDeletedRows) {
  TRefListClass list(nullptr);
  TMemRef* ref = TCustomRef::Create<TMemRef>(&list, QStringLiteral("memref"), U("Улицы"));
  const QString cond = QStringLiteral("COALESCE(m.del,0) IN (0,1)");
  for (const char* name : {"Улицы(Уничтожать удаленные)", "Улицы(Уничтожать)"}) {
    RightsTree tree;
    tree.Add(1, U(name), QString(), U("Да"));
    ref->RegisterRights(tree.Root);
    EXPECT_TRUE(ref->HasDestroyRight()) << name;
    EXPECT_EQ(ref->GetAccessLevel(), 4) << name;  // no level right, no rights database: default
    ref->Where = QStringLiteral("m.note='x'");
    EXPECT_EQ(ref->GetWhere(), QStringLiteral("m.note='x' AND ") + cond);
    ref->Where = cond;
    EXPECT_EQ(ref->GetWhere(), cond);
  }
  RightsTree none;
  none.Add(1, U("Улицы(Уничтожать)"), QString(), U("Нет"));
  ref->RegisterRights(none.Root);
  ref->Where.clear();
  EXPECT_EQ(ref->GetWhere(), QString());
}

// Settings live in the per-user file under the reference's name; a stored base group outside
// the root is replaced; values equal to their defaults leave no key.
TEST(CustomRef, UserSettings) {
  ASSERT_TRUE(OpenSettingsStore());
  OpenUserSettingsFile();
  TAmbIniFile* ini = UserSettingsFile();
  ASSERT_NE(ini, nullptr);
  const QString section = QStringLiteral("memgrp");
  struct Row {
    const char* Stored;
    const char* BasePath;
  };
  const Row rows[] = {{"\\A\\B\\", "\\A\\B\\"}, {"A\\B\\", "\\"}, {"", "\\"}};
  for (const Row& row : rows) {
    ini->EraseSection(section);
    if (*row.Stored) ini->WriteString(section, QStringLiteral("path"), U(row.Stored));
    ini->WriteInteger(section, QStringLiteral("Filtered"), 1);
    ini->WriteInteger(section, QStringLiteral("FlgZoom"), 1);
    TRefListClass list(nullptr);
    TMemGrpRef* ref = TCustomRef::Create<TMemGrpRef>(&list, section, U("Группы"));
    EXPECT_EQ(ref->BasePath, U(row.BasePath)) << row.Stored;
    EXPECT_TRUE(ref->Filtered);
    EXPECT_TRUE(ref->Zoomed);
    EXPECT_FALSE(ref->ShowTree);  // no tree panel class
  }
  ini->WriteInteger(section, QStringLiteral("Filtered"), 2);  // only 1 means on
  {
    TRefListClass list(nullptr);
    TMemGrpRef* ref = TCustomRef::Create<TMemGrpRef>(&list, section, U("Группы"));
    EXPECT_FALSE(ref->Filtered);
    ref->BasePath = QStringLiteral("\\");
    ref->Zoomed = false;
    ref->ShowTree = true;
  }  // saved when the list frees it
  QStringList keys;
  ini->ReadSection(section, keys);
  EXPECT_EQ(keys, QStringList{QStringLiteral("ShowTree")});
  EXPECT_EQ(ini->ReadInteger(section, QStringLiteral("ShowTree"), 0), 1);
  FreeSettingsStore();
}

// The main window's hooks ask the reference for its caption and access and open it.
TEST(CustomRef, MainWindowHooks) {
  InstallRefHooks();
  TRefListClass list(nullptr);
  TMemRef* ref = TCustomRef::Create<TMemRef>(&list, QStringLiteral("memref"), U("Памятка"));
  EXPECT_EQ(MainFormHooks::RefCaption(ref), U("Памятка"));
  EXPECT_TRUE(MainFormHooks::RefAccess(ref));
  ref->SetAccessLevel(0);
  EXPECT_FALSE(MainFormHooks::RefAccess(ref));
  QWidget parent;
  bool asChild = false;
  TRefClass::RunSelectWindow = [&](TRefClass&, const TRefSelectRequest& r) {
    asChild = r.AsChild;
    EXPECT_FALSE(r.Modal);
    EXPECT_TRUE(r.Full);
    return Variant(0);
  };
  MainFormHooks::OpenRefWindow(ref, &parent, true);
  EXPECT_FALSE(asChild);  // not the main window
  QWidget* const main = TAmbApplication::MainForm();
  TAmbApplication::SetMainForm(&parent);
  MainFormHooks::OpenRefWindow(ref, &parent, true);
  EXPECT_TRUE(asChild);  // a child window of the main window
  MainFormHooks::OpenRefWindow(ref, &parent, false);
  EXPECT_FALSE(asChild);
  TAmbApplication::SetMainForm(main);
  EXPECT_EQ(ref->OpenForm, nullptr);
  EXPECT_EQ(ref->OpenMode, 0);
  TRefClass::RunSelectWindow = nullptr;
  MainFormHooks::RefCaption = nullptr;
  MainFormHooks::RefAccess = nullptr;
  MainFormHooks::OpenRefWindow = nullptr;
}
