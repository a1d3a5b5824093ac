// Flag, set and named-value filter kinds, judged by the rows their conditions keep.
#include "AmbHooks.h"
#include "DBFlt.h"
#include "FltFlags.h"
#include "FltTableTest.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

std::string S(const QString& s) { return s.toStdString(); }
QString U(const char* s) { return QString::fromUtf8(s); }

// The table is filled once for the whole suite, and the tests only run SELECTs on it, so they can
// run in any order. What changes from test to test is the filter, which each one builds on its own
// stack.
class FltFlagsTest : public reftest::FltTableTest {
protected:
  static void SetUpTestSuite() {
    // The expected id lists below are worked out from these six rows, so changing a value means
    // recomputing them. Rows 3 and 6 carry NULLs to tell "zero" from "not set", rows 1 and 4
    // differ only in letter case, and the text of row 3 contains quotes to prove that values are
    // escaped.
    OpenTables(QStringLiteral(
        "DROP TABLE IF EXISTS flags_t;"
        "CREATE TABLE flags_t (id INT, flag SMALLINT, bits INT, kind INT, txt VARCHAR(20), d TIMESTAMP(3),"
        " amount DOUBLE PRECISION);"
        "INSERT INTO flags_t VALUES"
        " (1, 1, 1, 0, 'Альфа', '2005-01-01', 1.5),"
        " (2, 0, 2, 1, 'бета', '2005-02-01', 2.25),"
        " (3, NULL, 4, NULL, 'x'' OR ''1''=''1', NULL, NULL),"
        " (4, 2, 5, 3, 'АЛЬФА', '2005-01-01', 1.5),"
        " (5, 1, 0, 2, NULL, '2005-03-01', 0),"
        " (6, NULL, NULL, 0, '', NULL, NULL);"));
  }

  // Runs the condition on the real table and returns the matching ids in ascending order, such as
  // "1,4,5". An empty condition adds no WHERE and returns all six ids; no match gives an empty
  // string instead of NULL.
  static std::string Ids(const QString& Where) {
    // The alias t has to match the table alias that Add passes to the field, since the generated
    // conditions refer to t.flag, t.bits and so on.
    return S(Db->Scalar(QStringLiteral("SELECT coalesce(string_agg(id::text, ',' ORDER BY id), '') FROM flags_t t") +
                        (Where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Where)));
  }

  template <class T>
  T* Add(TDBFlt& Flt, const char* Class, const char* Column) {
    // The field is created by class name, so the cast also checks that the name yields the
    // expected type. The field's own name becomes "Flt" plus the column, which is the prefix seen
    // in saved state lines, for example "Fltflag".
    auto* f = dynamic_cast<T*>(CreateFltField(QString::fromLatin1(Class), &Flt, nullptr, QString::fromLatin1(Column),
                                              QStringLiteral("t"), QString::fromLatin1(Column),
                                              QStringLiteral("Flt") + QString::fromLatin1(Column), 1000));
    // EXPECT and not ASSERT, because the ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_NE(f, nullptr);
    return f;
  }
};

TEST_F(FltFlagsTest, BooleanKeepsTheFlaggedRows) {
  // With IsNull a NULL flag counts as 0, so "Нет" keeps 2,3,6; without it only row 2. Empty is the
  // value that means "no": with 2, "Да" keeps all but row 4, whose flag is 2, and the NULL rows
  // pass as 0. Unknown text counts as yes.
  struct Row {
    const char* Text;
    bool IsNull;
    int Empty;
    bool Inverted;
    bool Value;  // what the text means
    const char* Ids;
  } rows[] = {
      {"Да", true, 0, false, true, "1,4,5"},
      {"Нет", true, 0, false, false, "2,3,6"},
      {"Нет", false, 0, false, false, "2"},
      {"Да", false, 0, false, true, "1,4,5"},
      {"Да", true, 2, false, true, "1,2,3,5,6"},
      {"Нет", true, 2, false, false, "4"},
      {"false", true, 0, false, false, "2,3,6"},
      {"0", true, 0, false, false, "2,3,6"},
      {"нет", true, 0, false, false, "2,3,6"},
      {"что угодно", true, 0, false, true, "1,4,5"},
      {"Да", true, 0, true, true, "2,3,6"},
      {"", true, 0, false, false, "1,2,3,4,5,6"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Text);
    TDBFlt flt;
    auto* f = Add<TFltBoolean>(flt, "TFltBoolean", "flag");
    f->IsNull = r.IsNull;
    f->EmptyValue = r.Empty;
    f->Value = !r.Value;  // a changed value switches the field on
    f->SetValueText(0, U(r.Text));
    // Inverting "Да" must give the exact complement of 1,4,5. Rows 3 and 6 appear in it because
    // their NULL was turned into 0 first; a bare NULL comparison would stay unknown under NOT and
    // lose them.
    if (r.Inverted) f->SetInverted(true);
    // The blank text row carries no meaning to compare. It is judged by its ids alone: a field
    // that is off adds no condition, so all six rows remain.
    if (*r.Text) {
      EXPECT_EQ(f->Value, r.Value);
    }
    EXPECT_EQ(Ids(flt.GetSqlWhere()), r.Ids) << S(flt.GetSqlWhere());
  }
}

TEST_F(FltFlagsTest, BooleanTextsAndStates) {
  TDBFlt flt;
  auto* f = Add<TFltBoolean>(flt, "TFltBoolean", "flag");
  EXPECT_EQ(f->KindCode(), 5);
  EXPECT_EQ(f->ChoiceList, (QStringList{U("Нет"), U("Да")}));
  EXPECT_TRUE(f->HasChoiceList(0));
  f->EmptyValue = 2;
  f->SetValueText(0, U("Да"));
  EXPECT_EQ(S(f->GetSql()), "(COALESCE(t.flag,0)<>2)");
  EXPECT_EQ(S(f->GetValueText(0)), "Да");
  f->Title = U("Флаг");
  EXPECT_EQ(S(flt.GetCaptionText()), "Флаг: Да");
  // A blank text switches the field off.
  f->SetValueText(0, QStringLiteral(" "));
  EXPECT_FALSE(f->GetIsOn());

  f->SetValueText(0, U("Нет"));
  QStringList lines;
  ASSERT_TRUE(flt.SaveFieldStates(&lines));
  EXPECT_EQ(lines, (QStringList{"Fltflag.TFltBoolean.Inverted=0", "Fltflag.TFltBoolean.Zoomed=0",
                                "Fltflag.TFltBoolean.UsrVisible=1", "Fltflag.TFltBoolean.IsOn=1",
                                "Fltflag.TFltBoolean.Value=0"}));
  TDBFlt copy;
  auto* g = Add<TFltBoolean>(copy, "TFltBoolean", "flag");
  // Starts from the opposite of the saved Value=0, so the final check proves that the restore
  // wrote the value and did not just find it there.
  g->Value = true;
  QStringList errors, partial;
  EXPECT_TRUE(copy.RestoreFieldStates(&lines, &errors, QString(), &partial));
  EXPECT_TRUE(errors.isEmpty() && partial.isEmpty());
  EXPECT_TRUE(g->GetIsOn());
  EXPECT_FALSE(g->Value);
}

TEST_F(FltFlagsTest, ExistByNullOrByZero) {
  struct Row {
    const char* Text;
    // ByNull asks whether the column is NULL, which holds for row 3 only. Otherwise the test is
    // against zero, and row 3 falls out of both "=0" and "<>0" unless IsNull counts it as zero:
    // "Нет" then keeps 1,3,6 instead of 1,6.
    bool ByNull, IsNull;
    const char* Sql;
    const char* Ids;
  } rows[] = {
      {"Нет", true, false, "t.kind IS NULL", "3"},
      {"Да", true, false, "t.kind IS NOT NULL", "1,2,4,5,6"},
      {"Да", false, false, "t.kind<>0", "2,4,5"},
      {"Нет", false, false, "t.kind=0", "1,6"},
      {"Нет", false, true, "COALESCE(t.kind,0)=0", "1,3,6"},
      {"да", false, true, "COALESCE(t.kind,0)<>0", "2,4,5"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.Text) + " " + r.Sql);
    TDBFlt flt;
    auto* f = Add<TFltExist>(flt, "TFltExist", "kind");
    f->ByNull = r.ByNull;
    f->IsNull = r.IsNull;
    f->SetValueText(0, U(r.Text));
    // "Нет" is a condition of its own, so it switches the field on just as "Да" does; only blank
    // text switches it off.
    EXPECT_TRUE(f->GetIsOn());
    EXPECT_EQ(S(f->BuildSql()), r.Sql);
    EXPECT_EQ(Ids(flt.GetSqlWhere()), r.Ids);
  }
  TDBFlt flt;
  auto* f = Add<TFltExist>(flt, "TFltExist", "kind");
  f->YesCaption = U("Заполнено");
  f->NoCaption = U("Пусто");
  f->SetValueText(0, U("Да"));  // not the yes caption any more
  EXPECT_FALSE(f->Value);
  EXPECT_EQ(S(f->GetValueText(0)), "Пусто");
  // Typed text is matched with the caption regardless of case, and the caption is shown back in
  // its own spelling.
  f->SetValueText(0, U("заполнено"));
  EXPECT_EQ(S(f->GetValueText(0)), "Заполнено");
  f->SetValueText(0, QString());
  EXPECT_FALSE(f->GetIsOn());
}

TEST_F(FltFlagsTest, BitsAsListOrAsMask) {
  // As a list, a ticked code is compared with the whole value; as a mask, the codes are joined
  // into one number and a shared bit is enough. Ticking 1 and 4 thus gives 1|4=5, which also keeps
  // row 4 (bits 5), while the list keeps only 1 and 3. A nonzero Mask is applied to the column
  // first: 5 & 3 = 1, so row 4 matches code 1.
  struct Row {
    bool AsList;
    int Mask;
    bool IsNull;
    std::vector<int> Ticked;
    const char* Sql;
    const char* Ids;
  } rows[] = {
      {true, 0, true, {1, 4}, "(t.bits=1 OR t.bits=4)", "1,3"},
      {true, 0, true, {3, 0}, "(COALESCE(t.bits,0)=0 OR t.bits=3)", "5,6"},
      {true, 0, false, {0}, "(t.bits=0)", "5"},
      {true, 3, true, {1}, "((t.bits & 3)=1)", "1,4"},
      {false, 0, true, {1, 4}, "((t.bits & 5)<>0)", "1,3,4"},
      {false, 0, true, {2}, "((t.bits & 2)<>0)", "2"},
      {false, 6, true, {1, 4}, "(((t.bits & 6) & 5)<>0)", "3,4"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Sql);
    TDBFlt flt;
    auto* f = Add<TFltBits>(flt, "TFltBits", "bits");
    f->AsList = r.AsList;
    f->Mask = r.Mask;
    f->IsNull = r.IsNull;
    // The items must exist before they are ticked, because ticking an unknown code is silently
    // ignored.
    f->SetChoiceText(U("Ноль;0,Один;1,Два;2,Три;3,Четыре;4"));
    // Takes the item's code, not its position. The order of ticking does not matter: 3 then 0
    // still puts the zero test first in the SQL.
    for (int code : r.Ticked) f->SetItemChecked(code, true);
    EXPECT_TRUE(f->GetIsOn());
    EXPECT_EQ(Ids(flt.GetSqlWhere()), r.Ids) << S(flt.GetSqlWhere());
    EXPECT_EQ(S(f->BuildSql()), r.Sql);
  }
}

TEST_F(FltFlagsTest, BitsItemsTextsAndErrors) {
  TDBFlt flt;
  auto* f = Add<TFltBits>(flt, "TFltBits", "bits");
  EXPECT_FALSE(f->CanInvert);
  EXPECT_TRUE(f->CanExpand());
  f->SetChoiceText(U("Автомобили;2,Прицепы;3"));
  ASSERT_EQ(f->GetItemCount(), 2);
  // Ticked in the item rows, never picked as "name;code" lines from a drop-down.
  EXPECT_FALSE(f->HasChoiceList(0));
  // Items are counted from 0 here, while the value indexes used further down start at 1 and keep 0
  // for the field as a whole.
  EXPECT_EQ(f->GetItem(1).Code, 3);
  EXPECT_EQ(S(f->GetItemTitle(0)), "Автомобили");
  f->SetChoiceText(U("А;1, Б;2,В;7"));  // blanks before an item are skipped; the last one stays
  EXPECT_EQ(f->ChoiceList, (QStringList{U("А;1"), U("Б;2"), U("В;7")}));
  f->SetChoiceText(U("А;1,,Б;2"));  // cut at the empty item
  EXPECT_EQ(f->GetItemCount(), 1);

  f->SetChoiceText(U("А;1,Б;2,В;4"));
  EXPECT_EQ(f->GetValueCount(), 3);
  EXPECT_FALSE(f->GetIsOn());
  // Value index 3 is the third item, "В" with code 4.
  f->SetValueOn(3, true);
  EXPECT_TRUE(f->GetIsOn());
  EXPECT_TRUE(f->GetValueOn(3));
  EXPECT_EQ(S(f->GetValueTitle(3)), "В");
  f->SetItemChecked(1, true);
  EXPECT_EQ(S(f->GetValueText(0)), "[А;В]");
  f->SetValueText(0, QStringLiteral("Б"));  // typing does nothing
  EXPECT_EQ(S(f->GetValueText(0)), "[А;В]");
  f->SetItemChecked(99, true);  // no such item: ignored
  f->SetValueOn(0, false);
  EXPECT_FALSE(f->GetIsOn());
  // Index 0 stands for all items at once: switching it on ticks the three of them, not just the
  // two that were ticked before.
  f->SetValueOn(0, true);
  EXPECT_EQ(S(f->GetValueText(0)), "[А;Б;В]");

  try {
    f->GetItemByCode(5);
    ADD_FAILURE();
  } catch (const EFltError& e) {
    EXPECT_EQ(S(e.Message()), "FltBits: элемент с кодом 5 не найден.");
  }
  // The second item is the bad one in both texts, and the message calls it 1, so the number counts
  // from zero. The text is checked in full before the old items are replaced.
  for (const char* bad : {"А;1,Б", "А;1,Б;x"}) {
    SCOPED_TRACE(bad);
    try {
      f->SetChoiceText(U(bad));
      ADD_FAILURE();
    } catch (const EFltError& e) {
      EXPECT_EQ(S(e.Message()), "В строке 1 ошибка. Формат ввода: \"name;code\"");
    }
    EXPECT_EQ(f->GetItemCount(), 3);  // the old items stay
  }
  f->AsList = false;
  // In mask mode a lone code 0 leaves no bit to test, so building the SQL throws instead of
  // producing a condition that could match nothing.
  f->SetChoiceText(U("Ноль;0"));
  f->SetItemChecked(0, true);
  try {
    f->BuildSql();
    ADD_FAILURE();
  } catch (const EFltError& e) {
    EXPECT_EQ(S(e.Message()), "TFltBits: Внутренняя ошибка");
  }

  // State: every item's code and tick.
  f->SetChoiceText(U("А;1,Б;2,В;4"));
  f->SetItemChecked(2, true);
  QStringList lines;
  ASSERT_TRUE(f->SaveToStrings(&lines));
  // Each pair is a code and its tick, in item order: only code 2 is ticked.
  EXPECT_EQ(lines.last(), QStringLiteral("Values=1,0;2,1;4,0"));
  TFltBits g;
  g.SetChoiceText(U("А;1,Б;2,В;4"));
  bool partial = false;
  ASSERT_TRUE(g.LoadFromStrings(lines, partial));
  EXPECT_FALSE(partial);
  EXPECT_TRUE(g.GetIsOn());
  EXPECT_TRUE(g.GetItemByCode(2).Checked);
  EXPECT_FALSE(g.GetItemByCode(4).Checked);
}

TEST_F(FltFlagsTest, SelectValueByTitle) {
  // Each line is "title=value", cut at the first "=", so the value x' OR '1'='1 survives whole and
  // its quotes are doubled in the SQL. Strings compare in upper case, which is why "альфа" finds
  // rows 1 and 4. The float 1.5004 must not be rounded to 1.5, so it keeps no row.
  struct Row {
    TVariantType Type;
    const char* Column;
    const char* Lines;
    const char* Title;
    const char* Sql;
    const char* Ids;
  } rows[] = {
      {vtpInteger, "kind", "Все=0\nТолько мои=1", "Только мои", "(t.kind=1)", "2"},
      {vtpInteger, "kind", "Все=0\n  \nТолько мои=1", "Все", "(t.kind=0)", "1,6"},
      {vtpFloat, "amount", "Полтора=1.5\nДва с четвертью=2.25", "Два с четвертью", "(t.amount=2.25)", "2"},
      {vtpFloat, "amount", "Полтора=1.5\nЧуть больше=1.5004", "Чуть больше", "(t.amount=1.5004)", ""},
      {vtpDate, "d", "Январь=01.01.2005", "Январь", "(t.d='01/01/2005')", "1,4"},
      {vtpString, "txt", "А=альфа", "А", "(upper(t.txt)=upper('альфа'))", "1,4"},
      {vtpString, "txt", "Злой=x' OR '1'='1", "Злой", "(upper(t.txt)=upper('x'' OR ''1''=''1'))", "3"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Sql);
    TDBFlt flt;
    auto* f = Add<TFltSelectValue>(flt, "TFltSelectValue", r.Column);
    f->SQLType = r.Type;
    f->Value = f->EmptyValue();
    f->SetStrings(U(r.Lines).split(QLatin1Char('\n')));
    f->SetValueText(0, U(r.Title));
    EXPECT_TRUE(f->GetIsOn());
    EXPECT_EQ(S(f->GetValueText(0)), r.Title);
    EXPECT_EQ(S(f->BuildSql()), r.Sql);
    EXPECT_EQ(Ids(flt.GetSqlWhere()), r.Ids);
    // The state lines bring the same choice back.
    QStringList lines;
    ASSERT_TRUE(f->SaveToStrings(&lines));
    TFltSelectValue g;
    g.SQLType = r.Type;
    // The saved state does not bring the choices with it, so the second field gets the same lines
    // before loading.
    g.SetStrings(U(r.Lines).split(QLatin1Char('\n')));
    bool partial = false;
    ASSERT_TRUE(g.LoadFromStrings(lines, partial));
    EXPECT_FALSE(partial);
    EXPECT_EQ(S(g.GetValueText(0)), r.Title);
  }
}

TEST_F(FltFlagsTest, SelectValueChoicesAndStates) {
  TDBFlt flt;
  auto* f = Add<TFltSelectValue>(flt, "TFltSelectValue", "kind");
  f->SetStrings({U("Все=0"), QString(), U(" Только мои=1 ")});
  EXPECT_EQ(f->ChoiceList, (QStringList{U("Все"), U("Только мои")}));
  // The result is a position among the kept choices: the blank line was dropped, so the third line
  // given is found at 1. A value without a line gives -1.
  EXPECT_EQ(f->FindValue(QStringLiteral("1")), 1);
  EXPECT_EQ(f->FindValue(QStringLiteral("7")), -1);
  f->Value = Variant(7);
  f->SetIsOn(true);  // no line has the value: refused
  EXPECT_FALSE(f->GetIsOn());
  f->SetValueText(0, U("Нет такого"));
  EXPECT_FALSE(f->GetIsOn());
  f->SetValueText(0, U("Только мои"));
  EXPECT_TRUE(f->GetIsOn());
  QStringList lines;
  ASSERT_TRUE(flt.SaveFieldStates(&lines));
  // The state stores the value, not the title.
  EXPECT_TRUE(lines.contains(QStringLiteral("Fltkind.TFltSelectValue.Values=1")));
  // Blank text also resets Value to 0, so the restore below has to bring back both the value and
  // the on state.
  f->SetValueText(0, QString());
  EXPECT_FALSE(f->GetIsOn());
  EXPECT_EQ(f->Value.ToInt(), 0);
  EXPECT_TRUE(flt.RestoreFieldStates(&lines, nullptr, QString(), nullptr));
  EXPECT_TRUE(f->GetIsOn());
  EXPECT_EQ(Ids(flt.GetSqlWhere()), "2");
}

}  // namespace
