// The ready-made reference classes on the real database: the common table, group trees and
// their duplicate checks, rights from the rights tables, the selection window's answer and
// the small dialogs.
#include "AmbError.h"
#include "RefTestSupport.h"
#include "ScriptedPrompter.h"

using reftest::U;

namespace {

class RefClassDb : public reftest::RefDbTest {
protected:
  void SetUp() override {
    RefDbTest::SetUp();
    // A tree with codes holding "_" and "%": the group A_ must not take in AB's rows, nor
    // 1% the rows of 12. Row 8 is marked deleted, row 9 deleted for good.
    Admin->Exec(QStringLiteral(
        "INSERT INTO grp_t (code, shifr, name, del, path, flggrp) VALUES"
        " (1, 'A_', 'Группа A_', 0, '\\', '*'), (2, 'AB', 'Группа AB', 0, '\\', '*'),"
        " (3, '1%', 'Группа 1%', 0, '\\', '*'), (4, '12', 'Группа 12', 0, '\\', '*'),"
        " (5, 'C', 'Подгруппа C', 0, '\\A_\\', '*'),"
        " (6, 'x1', 'Член A_', 0, '\\A_\\', ' '), (7, 'x2', 'Член C', 0, '\\A_\\C\\', ' '),"
        " (8, 'x3', 'Удаленный член C', 1, '\\A_\\C\\', ' '), (9, 'x4', 'Уничтоженный член A_', 2, '\\A_\\', ' '),"
        " (10, 'y1', 'Член AB', 0, '\\AB\\', ' '), (11, 'z1', 'Член 12', 0, '\\12\\', ' '),"
        " (12, 'w1', 'Член 1%', 0, '\\1%\\', ' ')"));
  }
  // A new record of the reference with the given values (code 0: a row not yet stored).
  std::unique_ptr<TTableRec> NewRec(TCustomRef* Ref, int Code, const QString& Shifr) {
    std::unique_ptr<TTableRec> rec = Ref->CreateRecord();
    rec->ClearValues();
    rec->FieldByName(QStringLiteral("code"))->SetAsInteger(Code);
    rec->FieldByName(QStringLiteral("shifr"))->SetAsString(Shifr);
    return rec;
  }
  TGrpRefClass* Groups() { return dynamic_cast<TGrpRefClass*>(Ref(reftest::kGrpRef)); }
};

}  // namespace

// A group counts its whole subtree, rows marked deleted included, rows deleted for good not;
// "_" and "%" in the stored path are plain characters and the path's backslashes no escapes.
TEST_F(RefClassDb, CountInGroup) {
  TGrpRefClass* groups = Groups();
  ASSERT_NE(groups, nullptr);
  EXPECT_TRUE(groups->IsTreeRef());
  EXPECT_EQ(groups->GetRootPath(), QStringLiteral("\\"));
  struct Row {
    const char* Path;
    int Count;
  };
  const Row rows[] = {
      {"\\A_\\", 4},     // C, x1, x2, x3; not AB's y1
      {"\\A_\\C\\", 2},  // x2, x3
      {"\\AB\\", 1},
      {"\\1%\\", 1},     // w1; not 12's z1
      {"\\12\\", 1},
      {"\\", 11},        // every row but the destroyed one
      {"\\A\\", 0},
  };
  for (const Row& row : rows) EXPECT_EQ(groups->CountInGroup(U(row.Path)), row.Count) << row.Path;
  EXPECT_EQ(groups->JoinGroupPath(QStringLiteral("\\"), QStringLiteral("A_")), QStringLiteral("\\A_\\"));
  EXPECT_EQ(groups->JoinGroupPath(QStringLiteral("\\A_\\"), QStringLiteral("C")), QStringLiteral("\\A_\\C\\"));
  EXPECT_TRUE(groups->IsGroupMark(QStringLiteral("*")));
  EXPECT_FALSE(groups->IsGroupMark(QStringLiteral(" ")));
  EXPECT_TRUE(DbErrors.isEmpty()) << DbErrors.join(QLatin1Char('\n')).toStdString();
}

// Codes are unique within one group: with duplicates allowed among groups only, otherwise
// among all rows; compared ignoring case, a row never clashes with itself.
TEST_F(RefClassDb, GroupDuplicates) {
  TGrpRefClass* groups = Groups();
  struct Row {
    bool Allow;
    int Code;
    const char* Shifr;
    const char* Path;
    const char* Flag;
    bool Duplicate;
  };
  const Row rows[] = {
      {true, 0, "x1", "\\A_\\", " ", false},  // plain rows may share a code
      {true, 0, "C", "\\A_\\", "*", true},
      {true, 0, "c", "\\A_\\", "*", true},
      {true, 5, "C", "\\A_\\", "*", false},   // itself
      {true, 0, "C", "\\AB\\", "*", false},   // another parent
      {true, 0, "a_", "\\", "*", true},
      {true, 0, "A%", "\\", "*", false},      // "%" and "_" are not wildcards
      {false, 0, "x1", "\\A_\\", " ", true},
      {false, 0, "X2", "\\A_\\C\\", " ", true},
      {false, 0, "x1", "\\AB\\", " ", false},
      {false, 6, "x1", "\\A_\\", " ", false},
  };
  for (const Row& row : rows) {
    groups->SetAllowDuplicates(row.Allow);
    auto rec = NewRec(groups, row.Code, U(row.Shifr));
    rec->FieldByName(QStringLiteral("path"))->SetAsString(U(row.Path));
    rec->FieldByName(QStringLiteral("flggrp"))->SetAsString(U(row.Flag));
    EXPECT_EQ(groups->DuplicateExists(rec.get()), row.Duplicate) << row.Allow << " " << row.Shifr << " in " << row.Path;
  }
  EXPECT_FALSE(groups->DuplicateExists(nullptr));
}

// The plain check: one live row per code and type, ignoring case; "_", "%" and "\" are plain
// characters; rows marked deleted and rows of other types do not count.
TEST_F(RefClassDb, CommonTableDuplicates) {
  TCustomRef* units = Ref(121);
  EXPECT_FALSE(units->DuplicateExists(NewRec(units, 0, U("ТЫС_ШТ")).get())) << "duplicates allowed by default";
  units->SetAllowDuplicates(false);
  struct Row {
    int Code;
    const char* Shifr;
    bool Duplicate;
  };
  const Row rows[] = {
      {0, "ТЫС_ШТ", true}, {0, "тысXшт", false}, {0, "тысшт", false},  // only a deleted row has it
      {0, "%", true},      {0, "%%", false},     {0, "м\\п", true},
      {0, "М\\П", true},   {0, "м\\\\п", false}, {10, "м\\п", false},  // itself
      {0, "Ленина", false},                                             // a street, not a unit
  };
  for (const Row& row : rows)
    EXPECT_EQ(units->DuplicateExists(NewRec(units, row.Code, U(row.Shifr)).get()), row.Duplicate) << row.Shifr;
  EXPECT_TRUE(DbErrors.isEmpty()) << DbErrors.join(QLatin1Char('\n')).toStdString();
}

// Two references in the common table see only their own rows; a TSpr made through the
// registry takes the registry's number instead of 4.
TEST_F(RefClassDb, CommonTableReferences) {
  TCustomRef* streets = Ref(103);
  TCustomRef* towns = Ref(108);
  EXPECT_EQ(streets->FindByText(U("Ленина"), true), 1);
  EXPECT_EQ(streets->GetFieldValue(RefRoleCode).ToInt(), 11);
  EXPECT_EQ(towns->FindByText(U("Ленина"), true), 1);
  EXPECT_EQ(towns->GetFieldValue(RefRoleCode).ToInt(), 24);
  EXPECT_EQ(streets->GetTableRef(), QStringLiteral("reference Ref"));
  EXPECT_TRUE(streets->SelectionTableSupport);

  RefRegList().SetRefClass(RefClassOf<TSpr>(), 117);
  TCustomRef* kinds = Ref(117);
  EXPECT_EQ(kinds->GetNumber(), 117);
  EXPECT_FALSE(kinds->SelectionTableSupport);
  EXPECT_TRUE(kinds->FindByShifr(U("акт\\зс"), false));
  EXPECT_EQ(kinds->GetNameText(), U("Акт зачета\\сверки"));
}

// The selection window's answer becomes the key, code and name; Cancel leaves them. The
// window is positioned on the first typed code when it keys on the code column.
TEST_F(RefClassDb, SelectionWindowAnswer) {
  auto* streets = dynamic_cast<TRefClass*>(Ref(103));
  Variant answer = Variant(13);
  TRefClass::RunSelectWindow = [&answer](TRefClass&, const TRefSelectRequest&) { return answer; };
  Variant key(11);
  EXPECT_TRUE(streets->SelectCode(key));
  EXPECT_EQ(key.ToInt(), 13);
  QString text = U("x"), name;
  EXPECT_TRUE(streets->SelectInWindow(key, text, nullptr, false, false, true, name));
  EXPECT_EQ(text, U("ЕЛОВАЯ"));
  EXPECT_EQ(name, U("улица Еловая"));
  answer = Variant(0);
  text = U("x");
  EXPECT_FALSE(streets->SelectValue(key, text, false, true));
  EXPECT_EQ(key.ToInt(), 13);
  EXPECT_EQ(text, U("x"));

  EXPECT_EQ(streets->SelectWindowPosition(QStringLiteral("SHIFR"), Variant(11), U("Ленина, мира")), Variant(U("Ленина")));
  EXPECT_EQ(streets->SelectWindowPosition(QStringLiteral("code"), Variant(11), U("Ленина, мира")), Variant(11));
}

// Rights come from the rights tables when the database works with them, and follow a reload.
TEST_F(RefClassDb, RightsFromTheRightsTables) {
  Db->Close();
  Admin->Exec(QStringLiteral(
      "INSERT INTO UsrList (UsrCode, UsrName) VALUES (10, 'amb_t_admin');"
      "INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp) VALUES"
      " (1, 'Справочники', '', 0, NULL, NULL, 1),"
      " (2, 'Улицы', 'Справочники', 2, 'Нет;Просмотр;Добавление;Изменение;Удаление', 'Просмотр', 0),"
      " (3, 'Улицы(Уничтожать удаленные)', 'Справочники', 1, NULL, 'Нет', 0);"
      "INSERT INTO UsrRights (usr, defcode, value) VALUES (10, 2, 'Изменение'), (10, 3, 'Да');"));
  Db->SetWithRights(true);
  Db->Open();
  TCustomRef* streets = Ref(103);
  EXPECT_EQ(streets->GetAccessLevel(), 3);
  EXPECT_TRUE(streets->HasDestroyRight());
  int mode = 3;
  EXPECT_TRUE(streets->CheckAccess(mode));
  EXPECT_EQ(mode, 4) << "level 3 turns delete into view";
  TActionSet actions;
  streets->GetRights(actions);
  EXPECT_FALSE(actions.test(3));
  EXPECT_TRUE(actions.test(2));
  EXPECT_EQ(Ref(108)->GetAccessLevel(), 4) << "no right of its own: the default";

  Db->Close();
  Admin->Exec(QStringLiteral("UPDATE UsrRights SET value = 'Удаление' WHERE defcode = 2"));
  Db->Open();
  EXPECT_EQ(streets->GetAccessLevel(), 4);
}

// Editing a row from elsewhere: the access check first, a copy of the current row that comes
// back on OK, and false for every failure. The value-selection window needs a known number.
TEST_F(RefClassDb, Dialogs) {
  // As a program without reference windows (another case may have installed them).
  RefDialogHooks::RunEditWindow = nullptr;
  TCustomRef* streets = Ref(103);
  ASSERT_TRUE(streets->ReadByCode(Variant(11)));
  EXPECT_FALSE(EditRefRecord(streets, 2, nullptr)) << "no edit window";

  std::vector<int> modes;
  bool fail = false;
  RefDialogHooks::RunEditWindow = [&](TCustomRef&, int Mode, TTableRec& Rec) {
    modes.push_back(Mode);
    if (fail) throw EAmbError(QStringLiteral("window failed"));
    Rec.FieldByName(QStringLiteral("name"))->SetAsString(U("улица Ленина, 1"));
    return true;
  };
  streets->SetAccessLevel(3);
  EXPECT_TRUE(EditRefRecord(streets, 3, nullptr));
  EXPECT_EQ(streets->GetNameText(), U("улица Ленина, 1"));
  EXPECT_EQ(streets->Record()->FldsSav()->FieldByName(QStringLiteral("code"))->GetAsInteger(), 11);
  auto own = NewRec(streets, 0, U("Новая"));
  EXPECT_TRUE(EditRefRecord(streets, 1, own.get()));
  EXPECT_EQ(own->FieldByName(QStringLiteral("name"))->GetAsString(), U("улица Ленина, 1"));
  fail = true;
  EXPECT_FALSE(EditRefRecord(streets, 2, nullptr));
  streets->SetAccessLevel(1);
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(EditRefRecord(streets, 1, nullptr));
  EXPECT_EQ(prompter.Texts(), QStringList{U("Нет доступа!")});
  EXPECT_EQ(modes, (std::vector<int>{4, 1, 2}));
  RefDialogHooks::RunEditWindow = nullptr;

  try {
    Variant key;
    SelectRefValue(987654, QString(), QString(), false, key);
    ADD_FAILURE() << "an unknown number raises";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), U("Нет справочника с номером: 987654"));
  }
  Variant chosen = Variant(0);
  RefDialogHooks::RunSelectValue = [&](TCustomRef& Ref, const QString& Caption, const QString& Label, bool Required,
                                       Variant& Key) {
    EXPECT_EQ(Ref.GetNumber(), 103);
    EXPECT_EQ(Caption, QStringLiteral(" "));
    EXPECT_EQ(Label, U("Улица"));
    EXPECT_TRUE(Required);
    if (RefKeyIsEmpty(chosen)) return false;
    Key = chosen;
    return true;
  };
  Variant key(11);
  EXPECT_FALSE(SelectRefValue(103, QString(), U("Улица"), true, key));
  EXPECT_EQ(key.ToInt(), 11);
  chosen = Variant(12);
  EXPECT_TRUE(SelectRefValue(103, QString(), U("Улица"), true, key));
  EXPECT_EQ(key.ToInt(), 12);
  RefDialogHooks::RunSelectValue = nullptr;
}
