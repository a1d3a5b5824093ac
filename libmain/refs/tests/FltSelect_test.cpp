// Reference, group and definition filter fields over a fixture of references, judged by the rows
// their conditions keep.
#include "AmbMultiSelect.h"
#include "CustomArm.h"
#include "DBFlt.h"
#include "FltDef.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FormDataSet.h"
#include "RefTestSupport.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include <QtCore/QRegularExpression>

namespace {

using reftest::U;
// Comparing as std::string makes a failure print readable UTF-8 text, since this file defines no
// printer for QString.
std::string S(const QString& s) { return s.toStdString(); }

// The group table as a reference whose chosen rows go into a selection table.
class TMultiGrpRef : public reftest::TTestGrpRef {
public:
  using TTestGrpRef::TTestGrpRef;
  void AfterCreate() override {
    TTestGrpRef::AfterCreate();
    SelectionTableSupport = true;
  }
};

// A reference keyed by GUIDs.
class TGuidRef : public TRefClass {
public:
  using TRefClass::TRefClass;
  std::unique_ptr<TTableRec> CreateRecord() override {
    return CreateTableRec(GetDatabaseName(), QStringLiteral("guid_t"), QStringLiteral("code"), QString());
  }
  // The mapping ties a role to the column of the same name. guid_t has just code, shifr and name,
  // so there is nothing else to map.
  void DefineFields() override {
    MapField(RefRoleShifr, RefRoleShifr);
    MapField(RefRoleName, RefRoleName);
  }
};

// A reference keyed by text codes.
class TTextKeyRef : public TRefClass {
public:
  using TRefClass::TRefClass;
  std::unique_ptr<TTableRec> CreateRecord() override {
    return CreateTableRec(GetDatabaseName(), QStringLiteral("skey_t"), QStringLiteral("code"), QString());
  }
  // skey_t has no shifr column, so the name is the only role mapped.
  void DefineFields() override { MapField(RefRoleName, RefRoleName); }
  void AfterCreate() override { SelectionTableSupport = true; }
};

constexpr int kMultiRef = 9311;
constexpr int kTextRef = 9313;
constexpr int kGuidRef = 9312;
// Must equal the key of the first guid_t row, which the first docs_t row also carries.
const char* const kGuid1 = "aaaaaaaa-0000-0000-0000-000000000001";

// The tests build a filter field, take its condition and run it on docs_t. Comparing the ids that
// remain checks the meaning of the condition, whatever its wording; the exact text is compared
// only where the form itself matters.
class FltSelectTest : public reftest::RefDbTest {
protected:
  void SetUp() override {
    RefDbTest::SetUp();
    // A row's path lists the shifr of its enclosing groups, so row 12 with "\A_1\C1\" lies in C1
    // inside A_1. The groups come in pairs that an unescaped LIKE would mix up: "_" in A_1 would
    // match AX1, and "%" in B% would match B1. E\F has the path separator in its own shifr. In
    // docs_t, row 6 has a NULL group and row 7 a zero one, the two forms of "no group".
    Admin->Exec(QStringLiteral(
        "INSERT INTO grp_t (code, shifr, name, del, path, flggrp) VALUES"
        " (1, 'A_1', 'Группа A_1', 0, '\\', '*'),"
        " (2, 'AX1', 'Группа AX1', 0, '\\', '*'),"
        " (3, '11', 'Ряд 11', 0, '\\A_1\\', ' '),"
        " (4, '12', 'Ряд 12', 0, '\\AX1\\', ' '),"
        " (5, 'B%', 'Группа B%', 0, '\\', '*'),"
        " (6, 'B1', 'Группа B1', 0, '\\', '*'),"
        " (7, '17', 'Ряд 17', 0, '\\B%\\', ' '),"
        " (8, '27', 'Ряд 27', 0, '\\B1\\', ' '),"
        " (9, 'E\\F', 'Группа E\\F', 0, '\\', '*'),"
        " (10, '31', 'Ряд 31', 0, '\\E\\F\\', ' '),"
        " (11, 'C1', 'Подгруппа', 0, '\\A_1\\', '*'),"
        " (12, '13', 'Ряд 13', 0, '\\A_1\\C1\\', ' ');"
        "CREATE TABLE guid_t (code UUID PRIMARY KEY, shifr VARCHAR(10), name VARCHAR(40));"
        "INSERT INTO guid_t VALUES ('aaaaaaaa-0000-0000-0000-000000000001', 'G1', 'Первый'),"
        " ('bbbbbbbb-0000-0000-0000-000000000002', 'G2', 'Второй');"
        "CREATE TABLE docs_t (id INT, grp INT, scode VARCHAR(10), gid UUID, sprnum INT, nm VARCHAR(40));"
        "INSERT INTO docs_t VALUES"
        " (1, 3, '11', 'aaaaaaaa-0000-0000-0000-000000000001', 9301, 'Ряд 11'),"
        " (2, 4, '12', 'bbbbbbbb-0000-0000-0000-000000000002', 9301, 'Ряд 12'),"
        " (3, 7, '17', NULL, NULL, 'Ряд 17'),"
        " (4, 8, '27', NULL, 5, 'Ряд 27'),"
        " (5, 10, '1a', NULL, 0, 'ещё'),"
        " (6, NULL, 'x7', NULL, 9301, NULL),"
        " (7, 0, 'a7b', NULL, 9301, 'Ряд'),"
        " (8, 12, '21', NULL, 5, 'Ряд 13'),"
        " (9, 1, 'A_1', NULL, 5, 'Группа');"));
    reftest::EnsureRegistered(kMultiRef, QStringLiteral("grp_t"), U("Группы (выбор)"), RefClassOf<TMultiGrpRef>());
    reftest::EnsureRegistered(kGuidRef, QStringLiteral("guid_t"), U("Гуиды"), RefClassOf<TGuidRef>());
    Arm = std::make_unique<TCustomArm>();
    Arm->SetAsCurrent();
    // Messages are collected rather than shown, since a window would stop the run. The hook holds
    // this fixture's address and is therefore cleared in TearDown.
    AmbHooks::ShowMessage = [this](const QString& m) { Messages << m; };
  }
  void TearDown() override {
    AmbHooks::ShowMessage = nullptr;
    Arm.reset();
    RefDbTest::TearDown();
  }

  // Filters docs_t under the alias t, the prefix AddSelect gives its fields. The ids are ordered,
  // so results compare as plain text, and coalesce turns "no rows" into an empty string instead of
  // NULL. An empty condition keeps all the rows.
  std::string Ids(const QString& Where) {
    return S(Admin->Scalar(QStringLiteral("SELECT coalesce(string_agg(id::text, ',' ORDER BY id), '') FROM docs_t t") +
                           (Where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Where)));
  }

  // The object name is "Flt" plus the column, for example "Fltgrp". Saved state lines start with
  // this name, so a field that is to read them back must be made with the same column.
  TFltSelect* AddSelect(TDBFlt& Flt, const QString& Column, int SprNum, bool Multi) {
    return AddFltSelect(&Flt, nullptr, 1000, QStringLiteral("Flt") + Column, U("Группа"), QStringLiteral("t"), Column,
                        SprNum, Multi);
  }

  // The rows a selection window would hand back.
  void Choose(TFltSelect* F, const std::vector<int>& Codes) {
    // Codes must not be empty, because front() is read without a test; callers switch the field on
    // by themselves in that case. More than one code needs a field with a selection table.
    // SetValue starts a new choice, so an earlier one does not linger.
    F->SetValue(Variant(Codes.front()));
    for (size_t i = 1; i < Codes.size(); ++i) {
      ASSERT_TRUE(F->Ref()->ReadByCode(Variant(Codes[i])));
      F->Ref()->AppendRecordTo(F->MultiTable());
    }
    // The appended rows count only once the field has taken them over from the table. A field for
    // a single row is complete after SetValue.
    if (F->MultiSelected()) F->TakeSelectionFromTable(F->MultiTable());
  }

  std::unique_ptr<TCustomArm> Arm;
  QStringList Messages;
};

TEST_F(FltSelectTest, RowsGroupsAndPatterns) {
  struct Row {
    const char* Name;
    bool Multi;
    bool ByPath;
    std::vector<int> Codes;  // empty: switched on without a row
    const char* Ids;
  } rows[] = {
      {"one row", false, false, {7}, "3"},
      {"no row: the empty key", false, false, {}, "6,7"},
      {"several rows", true, false, {3, 8}, "1,4"},
      {"a group row alone", true, false, {1}, "9"},
      {"group A_1 with its subgroups, not AX1", true, true, {1}, "1,8,9"},
      {"group B% without B1", true, true, {5}, "3"},
      {"group E\\F", true, true, {9}, "5"},
      {"two groups and a row", true, true, {5, 9, 4}, "2,3,5"},
      {"multi without a row", true, false, {}, "6,7"},
  };
  // With ByPath, code 1 stands for the group itself (document 9), its row 3 (document 1) and row
  // 12 in the subgroup C1 (document 8). Without it the same code keeps document 9 alone. Codes 5,
  // 9 and 4 together give rows 7, 10 and 4, so documents 3, 5 and 2.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    TDBFlt flt;
    TFltSelect* f = AddSelect(flt, QStringLiteral("grp"), r.Multi ? kMultiRef : reftest::kGrpRef, r.Multi);
    ASSERT_NE(f->Ref(), nullptr);
    EXPECT_EQ(f->MultiTableInUse(), r.Multi);
    // A field switched on without a row asks for documents without a group, which covers both NULL
    // and 0: documents 6 and 7.
    if (r.Codes.empty()) f->SetIsOn(true);
    else Choose(f, r.Codes);
    // Set after the choice was made; the condition asked for below must already follow it.
    f->ByPath = r.ByPath;
    EXPECT_TRUE(f->GetIsOn());
    EXPECT_EQ(Ids(flt.GetSqlWhere()), r.Ids) << S(flt.GetSqlWhere());
  }
}

TEST_F(FltSelectTest, ConditionShapes) {
  TDBFlt flt;
  TFltSelect* f = AddSelect(flt, QStringLiteral("grp"), kMultiRef, true);
  Choose(f, {3, 8});
  EXPECT_EQ(S(f->GetSql()), "t.grp IN (3,8)");
  // Replaces the choice of 3 and 8. The expected text has two parts: the group's own code, and the
  // rows whose path begins with the group. In the pattern a backslash of the path is doubled and
  // the "%" of the shifr gets one in front, so only the last "%" is a wildcard.
  Choose(f, {5});
  f->ByPath = true;
  EXPECT_EQ(S(f->GetSql()),
            "((t.grp=5) OR (t.grp IN (SELECT DISTINCT grp_t.code FROM grp_t WHERE (grp_t.path LIKE '\\\\B\\%\\\\%' "
            "ESCAPE '\\'))))");
  // docs_t has no column x. This field's condition is compared as text and never run.
  TFltSelect* one = AddSelect(flt, QStringLiteral("x"), reftest::kGrpRef, false);
  one->SetValue(Variant(17));  // no such row: the empty key
  EXPECT_EQ(S(one->GetSql()), "(COALESCE(t.x,0)=0)");
  // A code that is not found leaves the field off, yet GetSql still gives the condition for the
  // empty key. Asking the filter instead of the field would take the switch into account.
  EXPECT_FALSE(one->GetIsOn());
  one->SetValue(Variant(7));
  EXPECT_EQ(S(one->SelectedName), "(17)Ряд 17");
  one->ByName = true;
  EXPECT_EQ(S(one->MakeDisplayText(QStringLiteral("17"), U("Ряд 17"))), "Ряд 17");
}

TEST_F(FltSelectTest, TypedTextAndPatterns) {
  TDBFlt flt;
  TFltSelect* single = AddSelect(flt, QStringLiteral("grp"), reftest::kGrpRef, false);
  // The typed text is a shifr, not a key: "27" finds the row with code 8, which document 4 refers
  // to.
  single->SetValueText(0, QStringLiteral("27"));
  EXPECT_EQ(single->SelectedCode.ToInt(), 8);
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "4");
  // Text that finds no row leaves the choice as it was.
  single->SetValueText(0, QStringLiteral("x' OR '1'='1"));
  EXPECT_EQ(single->SelectedCode.ToInt(), 8);
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "4");
  // Empty text switches the field off. This matters for the rest of the test, because the second
  // field sits in the same filter and its results must not be narrowed by this one.
  single->SetValueText(0, QString());
  EXPECT_FALSE(single->GetIsOn());

  TFltSelect* multi = AddSelect(flt, QStringLiteral("grp"), kMultiRef, true);
  // Typed into the grid, several codes go to the selection window; resolved directly they
  // fill the selection table.
  multi->SelectValue(false, QStringLiteral("11, 27"), false);
  // The text "11, 27" is split at the comma and the blank is ignored: codes 3 and 8, so documents
  // 1 and 4.
  EXPECT_EQ(multi->MultiTable()->RecordCount(), 2);
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "1,4");
  // The pattern is matched against the shifr and the rows found become the selection: 11, 12, 17
  // and 13 are the codes 3, 4, 7 and 12, so documents 1, 2, 3 and 8.
  multi->SetValueText(0, U("1*"));
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "1,2,3,8") << S(flt.GetSqlWhere());
  // A pattern that finds nothing keeps nothing, not the rows without a group.
  multi->SetValueText(0, U("Я*"));
  EXPECT_EQ(multi->MultiTable()->RecordCount(), 0);
  // An empty selection table can mean two things. Here the pattern found nothing and the condition
  // must be false for every row; falling back to the empty key would keep documents 6 and 7.
  EXPECT_EQ(S(multi->GetSql()), "1=0");
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "");
  // A hostile pattern is a pattern like any other.
  multi->SetValueText(0, QStringLiteral("x') OR ('1'='1*"));
  EXPECT_EQ(S(multi->GetSql()), "1=0");
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "");
  // The row count and the empty error list show that the quotes in the text stayed data: the
  // statements ran, and grp_t still has its 12 rows.
  EXPECT_EQ(S(Admin->Scalar(QStringLiteral("SELECT count(*) FROM grp_t"))), "12");
  EXPECT_TRUE(DbErrors.isEmpty()) << S(DbErrors.join(QLatin1Char('\n')));
}

TEST_F(FltSelectTest, ShifrPatternsNeverChangeTheStatement) {
  struct Row {
    const char* Text;
    const char* Shifr;
    const char* Ids;
  } rows[] = {
      {"1*,*7", "1*,*7", "1,2,3,4,5,6"},
      {"1*, 2*", "1*, 2*", "1,2,3,5"},  // the blank belongs to the pattern
      {"a_1", "A_1", "9"},              // a code of the reference is taken as it is stored
      {"a_*", "a_*", "7,9"},            // typed: "_" stays a wildcard
      {"x') OR ('1'='1", "x') OR ('1'='1", ""},
      {"'; DELETE FROM docs_t; --", "'; DELETE FROM docs_t; --", ""},
      {"", "", ""},
  };
  // With ByShifr the field compares the document's text column with patterns, without going
  // through a key. For "1*,*7" the first part keeps 11, 12, 17 and 1a, the second 17, 27 and x7:
  // documents 1 to 6. In "1*, 2*" the second pattern begins with a blank, so 27 and 21 are not
  // found. "a_*" ignores case and keeps a7b as well as A_1.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Text);
    TDBFlt flt;
    TFltSelect* f = AddSelect(flt, QStringLiteral("scode"), reftest::kGrpRef, false);
    f->ByShifr = true;
    // Switched off so that a pattern ends where it was typed. Otherwise "*7" would also accept
    // text after the 7, as the last part of this test shows.
    f->RightAsteriskAdd = false;
    // Empty text would switch the field off and leave no condition at all. Switching it on without
    // text tests for an empty shifr instead, and no document has one.
    if (*r.Text) f->SetValueText(0, U(r.Text));
    else f->SetIsOn(true);
    EXPECT_EQ(S(f->GetValueShifr()), r.Shifr);
    EXPECT_EQ(Ids(flt.GetSqlWhere()), r.Ids) << S(flt.GetSqlWhere());
  }
  // The right wildcard is on by default: "*7" is a contains test.
  TDBFlt flt;
  TFltSelect* f = AddSelect(flt, QStringLiteral("scode"), reftest::kGrpRef, false);
  f->ByShifr = true;
  f->SetCodeAndText(Variant(0), QStringLiteral("*7"));
  // The added wildcard turns "ends with 7" into "contains 7", which brings in a7b, document 7,
  // beside 17, 27 and x7.
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "3,4,6,7");
  EXPECT_EQ(S(Admin->Scalar(QStringLiteral("SELECT count(*) FROM docs_t"))), "9");
  EXPECT_TRUE(DbErrors.isEmpty()) << S(DbErrors.join(QLatin1Char('\n')));
}

TEST_F(FltSelectTest, GuidReferenceWithoutARowKeepsTheEmptyColumn) {
  TDBFlt flt;
  TFltSelect* f = AddSelect(flt, QStringLiteral("gid"), kGuidRef, false);
  ASSERT_NE(f->Ref(), nullptr);
  // A UUID column cannot hold 0 or empty text, so "no row" can only be NULL for this reference.
  // That is why the condition is IS NULL and not the COALESCE form used for numbers.
  EXPECT_TRUE(f->EmptyCode().IsNull());
  f->SetIsOn(true);
  EXPECT_EQ(S(f->GetSql()), "t.gid IS NULL");
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "3,4,5,6,7,8,9");
  // Clearing IsNull must not change the result, because NULL is the only empty value this key has.
  f->IsNull = false;
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "3,4,5,6,7,8,9");
  f->SetValue(Variant(QString::fromLatin1(kGuid1)));
  EXPECT_EQ(S(f->SelectedName), "(G1)Первый");
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "1");
  // Saved and read back as text; an empty saved key is the NULL key again.
  QStringList lines;
  // The lines written by the field alone carry bare property names. Those of the whole filter, as
  // in StateLinesKeepTheChosenRows, have the field's name and class in front.
  ASSERT_TRUE(f->SaveToStrings(&lines));
  TDBFlt copy;
  TFltSelect* g = AddSelect(copy, QStringLiteral("gid"), kGuidRef, false);
  bool partial = false;
  ASSERT_TRUE(g->LoadFromStrings(lines, partial));
  EXPECT_EQ(Ids(copy.GetSqlWhere()), "1");
  // Empties the saved key and leaves the other lines alone. The field g already holds a row from
  // the first load, so the second load also shows that the old key is replaced.
  lines.replaceInStrings(QRegularExpression(QStringLiteral("^SelectedCode=.*")), QStringLiteral("SelectedCode="));
  ASSERT_TRUE(g->LoadFromStrings(lines, partial));
  EXPECT_TRUE(g->SelectedCode.IsNull());
  EXPECT_EQ(S(g->GetSql()), "t.gid IS NULL");
}

TEST_F(FltSelectTest, TextKeysCompareIgnoringCase) {
  // The CASE has no ELSE, so documents 5 to 9 get NULL, while document 3 gets empty text. Both
  // count as "no key". The stored keys differ in case from those in skey_t: 'AB' and 'ab' against
  // 'ab', 'cd' against 'CD'.
  Admin->Exec(QStringLiteral(
      "CREATE TABLE skey_t (code VARCHAR(10) PRIMARY KEY, name VARCHAR(40));"
      "INSERT INTO skey_t VALUES ('ab', 'Аб'), ('CD', 'Цд');"
      "ALTER TABLE docs_t ADD skey VARCHAR(10);"
      "UPDATE docs_t SET skey = CASE id WHEN 1 THEN 'AB' WHEN 2 THEN 'cd' WHEN 3 THEN '' WHEN 4 THEN 'ab' END;"));
  reftest::EnsureRegistered(kTextRef, QStringLiteral("skey_t"), U("Коды"), RefClassOf<TTextKeyRef>());
  struct Row {
    bool Multi;
    std::vector<const char*> Keys;
    const char* Ids;
  } rows[] = {
      {false, {"ab"}, "1,4"},
      {false, {}, "3,5,6,7,8,9"},
      {true, {"ab", "CD"}, "1,2,4"},
      {true, {}, "3,5,6,7,8,9"},
  };
  // The key "ab" must find documents 1 and 4 whatever their case, and the pair "ab", "CD" adds
  // document 2. The same is asked of the single and the multiple form, which build different
  // conditions.
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.Multi) + " " + r.Ids);
    TDBFlt flt;
    TFltSelect* f = AddSelect(flt, QStringLiteral("skey"), kTextRef, r.Multi);
    ASSERT_NE(f->Ref(), nullptr);
    EXPECT_EQ(f->EmptyCode().ToString(), QString());
    if (r.Keys.empty()) {
      f->SetIsOn(true);
    } else {
      f->SetValue(Variant(QString::fromLatin1(r.Keys.front())));
      for (size_t i = 1; i < r.Keys.size(); ++i) {
        ASSERT_TRUE(f->Ref()->ReadByCode(Variant(QString::fromLatin1(r.Keys[i]))));
        f->Ref()->AppendRecordTo(f->MultiTable());
      }
      if (r.Multi) f->TakeSelectionFromTable(f->MultiTable());
    }
    EXPECT_EQ(Ids(flt.GetSqlWhere()), r.Ids) << S(flt.GetSqlWhere());
  }
}

TEST_F(FltSelectTest, ChoiceBetweenReferences) {
  TDBFlt flt;
  TFltSelect* f = AddFltSelectMultiRef(&flt, nullptr, 0, QStringLiteral("FltCode"), U("Код"), QStringLiteral("sprnum"),
                                       QStringLiteral("grp"), {0, reftest::kGrpRef, 777777}, 0, false);
  // Of the three numbers, 0 becomes the choice "Прочие" with the code -2, the registered reference
  // gets its own title, and 777777 is dropped because no reference is registered under it. The
  // first choice left is the current one.
  EXPECT_EQ(f->DefSpr(), (QStringList{U("Прочие;-2"), U("Группы;9301")}));
  EXPECT_EQ(f->ChoiceList, (QStringList{U("Прочие"), U("Группы")}));
  EXPECT_EQ(f->SprNum(), -2);
  EXPECT_EQ(f->GetValueCount(), 1);
  EXPECT_TRUE(f->CanExpand());
  f->SetValueText(0, U("Группы"));
  EXPECT_EQ(f->SprNum(), reftest::kGrpRef);
  EXPECT_EQ(S(f->GetValueText(0)), "Группы");
  // Switched on without a row, the field tests the reference number alone. Choosing a row adds the
  // second condition on grp: documents 1, 2, 6 and 7 shrink to document 1.
  f->SetIsOn(true);
  EXPECT_EQ(S(f->GetSql()), "(COALESCE(sprnum,0)=9301)");
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "1,2,6,7");
  f->SetValue(Variant(3));
  EXPECT_TRUE(f->GetValueOn(1));
  EXPECT_EQ(S(f->GetSql()), "(COALESCE(sprnum,0)=9301) AND (grp=3)");
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "1");
  EXPECT_EQ(S(f->DescribeValue()), "Группы:(11)Ряд 11");
  f->SetValueText(0, U("Прочие"));
  f->SetIsOn(true);
  // "Прочие" keeps documents whose number is NULL or 0, which are 3 and 5. Documents 4, 8 and 9
  // carry the number 5 and are left out, although 5 is not among the choices either.
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "3,5");

  // Bad lines.
  for (const char* bad : {"Группы", "Группы;x"}) {
    SCOPED_TRACE(bad);
    const QStringList lines{U(bad)};
    try {
      f->SetDefSpr(&lines);
      // Reached only if the line was accepted. The two lines fail at different points: the first
      // has no separator, the second has one but no number after it, and each has its own message.
      ADD_FAILURE();
    } catch (const EFltError& e) {
      EXPECT_EQ(S(e.Message()), QString::fromUtf8(bad).contains(QLatin1Char(';'))
                                    ? "Неверно задан код справочника"
                                    : "Неверный формат строки. Должно быть:\"название;код\"");
    }
  }
  // Blanks and empty items in the text are skipped and the unregistered number is dropped, which
  // leaves one choice. Text that is not a number throws instead of being skipped.
  f->SetRefNumbersText(QStringLiteral(" 9301 , ,777777"));
  EXPECT_EQ(f->DefSpr(), (QStringList{U("Группы;9301")}));
  EXPECT_THROW(f->SetRefNumbersText(QStringLiteral("x")), EConvertError);
}

TEST_F(FltSelectTest, StateLinesKeepTheChosenRows) {
  TDBFlt flt;
  TFltSelect* f = AddSelect(flt, QStringLiteral("grp"), kMultiRef, true);
  // The order of the codes is the order of the saved records, so group 5 is Record0 and row 3 is
  // Record1 in the lines below.
  Choose(f, {5, 3});
  f->ByPath = true;
  QStringList lines;
  ASSERT_TRUE(flt.SaveFieldStates(&lines));
  EXPECT_TRUE(lines.contains(QStringLiteral("Fltgrp.TFltSelect.RecordCount=2")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Fltgrp.TFltSelect.Record0_shifr=B%")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Fltgrp.TFltSelect.Record1_code=3")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Fltgrp.TFltSelect.Record0_path=\\")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Fltgrp.TFltSelect.ByPath=1")));

  TDBFlt copy;
  TFltSelect* g = AddSelect(copy, QStringLiteral("grp"), kMultiRef, true);
  QStringList errors, partial;
  EXPECT_TRUE(copy.RestoreFieldStates(&lines, &errors, QString(), &partial));
  EXPECT_TRUE(errors.isEmpty() && partial.isEmpty());
  EXPECT_EQ(g->MultiTable()->RecordCount(), 2);
  EXPECT_EQ(S(g->SelectedName), S(f->SelectedName));
  // With ByPath restored too, group 5 leads to row 7 and document 3, and row 3 to document 1. Had
  // the flag been lost, document 3 would be missing.
  EXPECT_EQ(Ids(copy.GetSqlWhere()), "1,3");
  QStringList again;
  copy.SaveFieldStates(&again);
  // Saving the restored copy has to give the same lines in the same order, which also covers
  // properties not checked one by one here.
  EXPECT_EQ(again, lines);

  // Saved for another reference: refused. A key beyond 255 comes back like any other.
  TDBFlt other;
  AddSelect(other, QStringLiteral("grp"), reftest::kGrpRef, false);
  errors.clear();
  // Restoring returns true although the field was refused; the refusal shows only in errors, by
  // the field's title. A caller that looks at the result alone would miss it.
  EXPECT_TRUE(other.RestoreFieldStates(&lines, &errors, QString(), nullptr));
  EXPECT_EQ(errors, QStringList{U("Группа")});
  TFltSelect big;
  big.FieldName = QStringLiteral("grp");
  big.SetSprNum(reftest::kGrpRef);
  bool part = false;
  ASSERT_TRUE(big.LoadFromStrings({QStringLiteral("SprNum=9301"), QStringLiteral("SelectedCode=100000"),
                                   QStringLiteral("IsOn=1")},
                                  part));
  // No row has the code 100000, so the load is reported as partial, but the code is kept and used.
  // SetValue behaves differently: there an unknown code falls back to the empty key. The field
  // belongs to no filter and has no prefix, hence the bare column in the condition.
  EXPECT_TRUE(part);
  EXPECT_EQ(big.SelectedCode.ToInt(), 100000);
  EXPECT_EQ(S(big.BuildSql()), "(grp=100000)");
}

TEST_F(FltSelectTest, GroupsAndOrAndRelatedTable) {
  struct Row {
    bool InJoin;
    bool WithOR;
    const char* Name;
    bool NumOn;
    int Num;
    const char* Ids;
  } rows[] = {
      {true, false, "ряд 1", true, 3, "1"},
      {true, true, "ряд 1", true, 0, "1,2,3,7,8"},
      {true, false, "ряд 1", false, 0, "1,2,3,8"},
      // Through the group table: groups named "Ряд 1…" (3, 4, 7, 12), or group 10.
      {false, false, "ряд 1", false, 0, "1,2,3,8"},
      {false, true, "ряд 1", true, 10, "1,2,3,5,8"},
      {false, false, "ряд 1", true, 10, ""},
  };
  // In the join form the children test columns of docs_t; otherwise they test grp_t, and documents
  // are kept by the groups found. "ряд 1" keeps documents 1, 2, 3 and 8. OR with the number 0 adds
  // document 7 but not 6, whose group is NULL: unlike a reference field, a plain number does not
  // treat NULL as 0.
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.InJoin ? "join " : "related ") + (r.WithOR ? "OR " : "AND ") + r.Ids);
    TDBFlt flt;
    auto* look = static_cast<TFltLook*>(CreateFltField(QStringLiteral("TFltLook"), &flt, nullptr,
                                                       QStringLiteral("grp"), QStringLiteral("t"), U("Группа"),
                                                       QStringLiteral("FltLook"), 0));
    look->WithOR = r.WithOR;
    look->SelectInJoin = r.InJoin;
    // The related table takes the alias t, the same as docs_t outside. Inside a subselect the
    // inner alias hides the outer one, so the children's prefix "t" fits both forms.
    look->RelTab = QStringLiteral("grp_t t");
    look->RelFld = QStringLiteral("t.code");
    auto* name = AddFltString(&flt, look, 0, QStringLiteral("FltNm"), U("Наименование"), QString(),
                              r.InJoin ? QStringLiteral("nm") : QStringLiteral("name"), FltOpt(fsoSubLStr));
    auto* num = static_cast<TFltNumeric*>(CreateFltField(QStringLiteral("TFltIntSimple"), &flt, look,
                                                         r.InJoin ? QStringLiteral("grp") : QStringLiteral("code"),
                                                         QStringLiteral("zz"), U("Код"), QStringLiteral("FltNum"), 9));
    EXPECT_EQ(S(num->GetPrefix()), "t");  // the group's prefix, not its own
    look->SetIsOn(true);                   // no child is on: nothing changes
    EXPECT_FALSE(look->GetIsOn());
    name->SetValueText(0, U(r.Name));
    num->SetValueText(0, QString::number(r.Num));
    // Comes after the text is set, so that the row's NumOn has the last word on the switch.
    num->SetIsOn(r.NumOn);
    EXPECT_EQ(Ids(flt.GetSqlWhere()), r.Ids) << S(flt.GetSqlWhere());
  }

  TDBFlt flt;
  auto* look = static_cast<TFltLook*>(CreateFltField(QStringLiteral("TFltLook"), &flt, nullptr, QStringLiteral("grp"),
                                                     QStringLiteral("t"), U("Группа"), QStringLiteral("FltLook"), 0));
  auto* name = AddFltString(&flt, look, 0, QStringLiteral("FltNm"), U("Наименование"), QString(), QStringLiteral("nm"),
                            FltOpt(fsoSubLStr));
  auto* num = static_cast<TFltNumeric*>(CreateFltField(QStringLiteral("TFltIntSimple"), &flt, look,
                                                       QStringLiteral("grp"), QString(), U("Код"),
                                                       QStringLiteral("FltNum"), 9));
  look->WithOR = true;
  name->SetValueText(0, U("ряд"));
  num->SetIsOn(true);
  // The group joins its children's own conditions with the chosen operator and encloses the
  // result, so an OR cannot spread to other fields of the filter.
  EXPECT_EQ(S(look->GetSql()), S(QStringLiteral("((") + name->GetSql() + QStringLiteral(" OR ") + num->GetSql() +
                                 QStringLiteral("))")));
  // The group's cell names just the titles of the children that are on, while the description adds
  // their values. The number was switched on without one and is described as 0.
  EXPECT_EQ(S(look->GetValueText(0)), "[Наименование;Код]");
  EXPECT_EQ(S(look->DescribeValue()), "{Наименование: ряд;Код: 0}");
  QStringList lines;
  ASSERT_TRUE(flt.SaveFieldStates(&lines));
  EXPECT_TRUE(lines.contains(QStringLiteral("FltLook.TFltLook.WithOR=1")));
  // Switching the group off reaches its children. WithOR is then changed as well, so the restore
  // below has to bring back the operator and the switches and cannot pass on leftovers.
  look->SetIsOn(false);
  EXPECT_FALSE(name->GetIsOn());
  EXPECT_FALSE(num->GetIsOn());
  look->WithOR = false;
  EXPECT_TRUE(flt.RestoreFieldStates(&lines, nullptr, QString(), nullptr));
  EXPECT_TRUE(look->WithOR);
  EXPECT_TRUE(look->GetIsOn());
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "1,2,3,4,7,8");
}

TEST_F(FltSelectTest, ReferenceGroupOfShifrNameAndRow) {
  TDBFlt flt;
  auto* spr = static_cast<TFltSpr*>(CreateFltField(QStringLiteral("TFltSpr"), &flt, nullptr, QString(),
                                                   QStringLiteral("t"), U("Группа"), QStringLiteral("FltSpr"), 0));
  // The group creates its three children by itself and names them after its own object name:
  // shifr, name and code, in that order.
  ASSERT_EQ(spr->GetChildCount(), 3);
  EXPECT_EQ(S(spr->GetChild(0)->objectName()), "FltSpr_Shifr");
  EXPECT_EQ(S(spr->GetChild(2)->objectName()), "FltSpr_Code");
  EXPECT_FALSE(spr->ShifrField()->UsrEdit);
  EXPECT_TRUE(spr->ShifrField()->HasOption(fsoSubMStr));
  EXPECT_EQ(S(spr->CodeField()->Title), "Из справочника");
  // The reference number is handed on to the code field. This reference allows several rows, so
  // the field turns multiple and its title gains the dots.
  spr->SetSysNo(kMultiRef);
  EXPECT_EQ(spr->SysNo(), kMultiRef);
  EXPECT_TRUE(spr->CodeField()->MultiSelected());
  EXPECT_EQ(S(spr->CodeField()->Title), "Из справочника...");
  spr->SetCodeFieldName(QStringLiteral("grp"));
  spr->SetNameFieldName(QStringLiteral("nm"));
  spr->NameField()->SetValueText(0, U("13"));
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "8");
  Choose(spr->CodeField(), {3, 4});
  // The children are joined by AND. The name "13" keeps document 8 and the chosen rows 3 and 4
  // keep documents 1 and 2, so nothing is left until the name is changed to one that fits these
  // two.
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "");
  spr->NameField()->SetValueText(0, U("ряд 1"));
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "1,2");
  // The children are renamed along with the group, so a lookup by the new name must find the same
  // object and not a new one.
  spr->setObjectName(QStringLiteral("Other"));
  EXPECT_EQ(S(spr->NameField()->objectName()), "Other_Name");
  EXPECT_EQ(flt.FindFieldByName(QStringLiteral("Other_Code"), QStringLiteral("TFltSelect")), spr->CodeField());
}

TEST_F(FltSelectTest, DefinitionsCreateTheirKinds) {
  TFltDefList list;
  // The current group applies to the definitions added after it, until it changes. Clearing it
  // further down puts the last definition in no group, so the key "d" can exist twice.
  list.CurrentGroup = U("Документы");
  AddFltDef<TFltDefDate>(list, U("Дата"), QStringLiteral("d"), QString());
  AddFltDefSelect(list, U("Группа"), QStringLiteral("grp"), QString(), kMultiRef);
  AddFltDefSelect(list, U("Справочник 4"), QStringLiteral("grp"), QStringLiteral("grp4"), 4);
  // With no title given, the name stands in for it, as the key does by default.
  auto* str = AddFltDef<TFltDefString>(list, QString(), QStringLiteral("nm"), QString());
  str->Options = FltOpt(fsoSubMStr);
  auto* spr = AddFltDef<TFltDefSprSelect>(list, U("Код"), QStringLiteral("grp"), QStringLiteral("code2"));
  spr->FldSprNum = QStringLiteral("sprnum");
  spr->Numbers = {reftest::kGrpRef, 0};
  auto* bits = AddFltDef(list, U("Флаги"), QStringLiteral("flags"), QString());
  bits->SetFieldClass(QStringLiteral("TFltBits"));
  AddFltDef(list, U("Ничто"), QStringLiteral("none"), QString());
  list.CurrentGroup.clear();
  AddFltDef(list, U("Чужое"), QStringLiteral("d"), QString());

  EXPECT_EQ(S(str->Key()), "nm");
  EXPECT_EQ(S(str->GetTitle()), "nm");
  // The lookup goes by key, not by column, and ignores case in the group and the key. "GRP4" finds
  // the second definition over the column grp.
  EXPECT_EQ(FindFltDef(list, U("документы"), QStringLiteral("GRP4"))->Name(), QStringLiteral("grp"));
  EXPECT_EQ(FindFltDef(list, QString(), QStringLiteral("d"))->GetTitle(), U("Чужое"));
  try {
    RequireFltDef(list, U("Документы"), QStringLiteral("нет"));
    ADD_FAILURE();
  } catch (const EFltError& e) {
    EXPECT_EQ(S(e.Message()), "Описание поля фильтра \"нет\" не найдено!");
  }

  TDBFlt flt;
  CreateFltsFromDefs(list, &flt, nullptr,
                     {QStringLiteral("d"), QStringLiteral("missing"), QStringLiteral("grp"), QStringLiteral("grp4"),
                      QStringLiteral("nm"), QStringLiteral("code2"), QStringLiteral("flags"), QStringLiteral("none")},
                     QStringLiteral("t"), U("Документы"), 0);
  struct Row {
    const char* Name;
    const char* Class;
    const char* Column;
    const char* Title;
  } rows[] = {
      {"d", "TFltDate", "d", "Дата"},          {"grp", "TFltSelect", "grp", "Группа..."},
      {"grp4", "TFltSelect", "grp", "Справочник 4"}, {"nm", "TFltString", "nm", "nm"},
      {"code2", "TFltSelect", "grp", "Код"},   {"flags", "TFltBits", "flags", "Флаги"},
  };
  // Eight keys give six fields: "missing" has no definition and "none" has no field class, and
  // both are passed over without an error. The order of the keys, not that of the definitions,
  // decides the order of the fields.
  ASSERT_EQ(flt.GetFieldCount(), 6);
  for (int i = 0; i < 6; ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(r.Name);
    TFltField* f = flt.GetField(i);
    EXPECT_EQ(S(f->objectName()), r.Name);
    EXPECT_STREQ(f->metaObject()->className(), r.Class);
    EXPECT_EQ(S(f->FieldName), r.Column);
    EXPECT_EQ(S(f->GetPrefix()), "t");
    EXPECT_EQ(S(f->Title), r.Title);
  }
  auto* date = static_cast<TFltDate*>(flt.GetField(0));
  // A date field made from its definition starts with both bounds on, while the string field
  // checked below starts switched off.
  EXPECT_TRUE(date->MinOn() && date->MaxOn());
  EXPECT_EQ(static_cast<TFltSelect*>(flt.GetField(1))->SprNum(), kMultiRef);
  EXPECT_TRUE(static_cast<TFltSelect*>(flt.GetField(1))->MultiSelected());
  EXPECT_FALSE(static_cast<TFltSelect*>(flt.GetField(2))->MultiSelected());
  EXPECT_EQ(static_cast<TFltString*>(flt.GetField(3))->Options(), FltOpt(fsoSubMStr));
  EXPECT_FALSE(flt.GetField(3)->GetIsOn());
  auto* code2 = static_cast<TFltSelect*>(flt.GetField(4));
  EXPECT_EQ(S(code2->FldSprNum), "sprnum");
  // The first number of the definition becomes the current reference, and the 0 gives the second
  // choice.
  EXPECT_EQ(code2->SprNum(), reftest::kGrpRef);
  EXPECT_EQ(code2->DefSpr().size(), 2);
  EXPECT_EQ(list.LastCreatedField(), nullptr);  // "none" has no class

  // One field by its key, with its own names; OnCreated may hand back something else.
  TFltField* seen = nullptr;
  // The callback stores the new field and returns it; what it returns is what the caller gets. It
  // refers to the local variable seen, which has to exist as long as fields are made from this
  // definition here.
  FindFltDef(list, U("Документы"), QStringLiteral("nm"))->OnCreated = [&](TFltField* f) { return seen = f; };
  TFltField* made = CreateFltFromDef(list, &flt, 1, nullptr, QStringLiteral("name2"), QStringLiteral("FltName2"),
                                     QString(), QStringLiteral("x"), QStringLiteral("nm"), U("Документы"));
  EXPECT_EQ(made, seen);
  EXPECT_EQ(made->GetIndex(), 1);
  // The column and prefix given in the call win over those of the definition, whose column is nm.
  EXPECT_EQ(S(made->GetQualifiedColumn()), "x.name2");
  TFltDate* d2 = CreateFltDateFromDef(list, &flt, 99, nullptr, QString(), QStringLiteral("FltD2"), QString(), QString(),
                                      QStringLiteral("d"), U("Документы"), true, true);
  ASSERT_NE(d2, nullptr);
  EXPECT_TRUE(d2->WithTime);
  // The requested position 99 is past the end, so the field becomes the last one.
  EXPECT_EQ(d2->GetIndex(), flt.GetFieldCount() - 1);

  // Renaming keeps a title that was set; a name alone sets key and title.
  TFltDefItem* d = FindFltDef(list, U("Документы"), QStringLiteral("d"));
  // The key was never set separately, so it follows the new name. The title was given when the
  // definition was added and stays.
  d->SetName(QStringLiteral("d2"));
  EXPECT_EQ(S(d->Key()), "d2");
  EXPECT_EQ(S(d->GetTitle()), "Дата");
}

TEST_F(FltSelectTest, ListWindowsGetTheFilter) {
  InstallFilterHooks();
  TFormDataSet window;
  // The window has already made its filter through the hook, so clearing it here does not affect
  // this window and keeps later ones from getting a filter.
  ListFilterHooks::CreateFilter = nullptr;
  auto* flt = qobject_cast<TDBFlt*>(window.Flt);
  ASSERT_NE(flt, nullptr);
  EXPECT_EQ(S(flt->Title), "Фильтр");
  auto* f = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), flt, nullptr,
                                                     QStringLiteral("flag"), QString(), U("Флаг"),
                                                     QStringLiteral("FltFlag"), 0));
  f->SetValueText(0, U("Да"));
  QString where;
  window.GetWhereClause(where);
  EXPECT_EQ(S(where), "WHERE ((COALESCE(flag,0)<>0))");
}

TEST_F(FltSelectTest, EditorSideOfTheKinds) {
  // The drop-down of a reference field runs the reference's selection window.
  std::vector<TRefSelectRequest> requests;
  // Stands in for the selection window: it records the request and answers with code 8. The number
  // of recorded requests later shows whether a window was asked for.
  TRefClass::RunSelectWindow = [&](TRefClass&, const TRefSelectRequest& r) {
    requests.push_back(r);
    return Variant(8);
  };
  TDBFlt flt;
  TFltSelect* f = AddSelect(flt, QStringLiteral("grp"), reftest::kGrpRef, false);
  EXPECT_TRUE(f->IsValueReadOnly(0));
  EXPECT_FALSE(f->HasChoiceList(0));
  f->FillDropDown(0, QPoint(10, 10), QString());
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(f->SelectedCode.ToInt(), 8);
  EXPECT_EQ(S(f->GetValueText(0)), "(27)Ряд 27");
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "4");
  // A reference choice set to -1 has nothing to pick.
  const QStringList lines{U("Нет;-1"), U("Группы;9301")};
  f->SetDefSpr(&lines);
  f->SetValueText(0, U("Нет"));
  EXPECT_EQ(f->SprNum(), -1);
  EXPECT_FALSE(f->GetIsOn());
  f->FillDropDown(1, QPoint(), QString());
  // Still one request: for the reference -1 no window was opened. With several references the
  // cells have changed their meaning too: cell 0 is now the choice of the reference, with a list
  // and open to typing, and cell 1 holds the row.
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_TRUE(f->HasChoiceList(0));
  EXPECT_FALSE(f->IsValueReadOnly(0));
  EXPECT_TRUE(f->IsValueReadOnly(1));

  // Dates are picked with the calendar; the empty date switches the bound off.
  TDateTime picked = TDateTime::EncodeDate(2005, 3, 1);
  QPoint at;
  FltPickDate = [&](TDateTime& D, const QPoint& At) {
    at = At;
    D = picked;
    return true;
  };
  auto* d = static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), &flt, nullptr, QStringLiteral("d"),
                                                  QString(), U("Дата"), QStringLiteral("FltD"), 9));
  d->SynchroDates = true;
  d->SetMinValue(TDateTime::EncodeDate(2005, 1, 1).Value());
  d->SetMaxValue(TDateTime::EncodeDate(2005, 1, 31).Value());
  EXPECT_TRUE(d->IsValueReadOnly(1));
  d->FillDropDown(0, QPoint(1, 2), QString());  // the whole range has no calendar
  // Setting the bound values does not switch the field on, and neither does the drop-down of cell
  // 0. Cells 1 and 2 stand for the lower and upper bound.
  EXPECT_FALSE(d->GetIsOn());
  d->FillDropDown(1, QPoint(5, 6), QString());
  EXPECT_EQ(at, QPoint(5, 6));
  EXPECT_TRUE(d->MinOn());
  // Moving the lower bound from January to March moves the upper one by two months as well, from
  // 31.01 to 31.03, but only its value: the upper bound is not switched on by it.
  EXPECT_FALSE(d->MaxOn());
  EXPECT_EQ(S(DateToStrDmy(TDateTime(d->MinValue()))), "01.03.2005");
  EXPECT_EQ(S(DateToStrDmy(TDateTime(d->MaxValue()))), "31.03.2005");  // moved by the same months
  // A default-constructed date is the empty one. The picker still returns true, so this is a
  // choice of "no date" and not a cancel.
  picked = TDateTime();
  d->FillDropDown(1, QPoint(), QString());
  EXPECT_FALSE(d->MinOn());
  bool cancel = true;
  // Returning false means the user cancelled, and the upper bound must stay off as it was. The
  // hook refers to a local variable and is cleared right after.
  FltPickDate = [&](TDateTime&, const QPoint&) { return !cancel; };
  d->FillDropDown(2, QPoint(), QString());
  EXPECT_FALSE(d->MaxOn());
  FltPickDate = nullptr;

  // Choice lists: relative dates in every cell, numbers and dates none, flags their answers.
  TFltDateList rel;
  EXPECT_TRUE(rel.HasChoiceList(0));
  EXPECT_TRUE(rel.HasChoiceList(2));
  EXPECT_FALSE(d->HasChoiceList(0));
  TFltExist exist;
  EXPECT_TRUE(exist.HasChoiceList(0));
  EXPECT_FALSE(exist.HasChoiceList(1));
  QChar key = QLatin1Char('x');
  // The key is passed by reference, so a field could change it; this one has to leave it alone.
  exist.KeyPress(key);
  EXPECT_EQ(key, QLatin1Char('x'));
  int before = 0;
  exist.OnBeforeDropDown = [&](QObject*) { ++before; };
  exist.DoBeforeDropDown();
  EXPECT_EQ(before, 1);
  const QStringList choices{QStringLiteral("a"), QStringLiteral("b")};
  exist.SetChoiceList(&choices);
  EXPECT_EQ(exist.ChoiceList, choices);
  // A null list clears the choices.
  exist.SetChoiceList(nullptr);
  EXPECT_TRUE(exist.ChoiceList.isEmpty());
}

}  // namespace
