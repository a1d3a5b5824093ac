// Typed codes and names resolved to rows of the common reference table (the fixture's rows).
#include "AmbError.h"
#include "MTable.h"
#include "RefTestSupport.h"
#include "ScriptedPrompter.h"

using reftest::U;

namespace {

class RefLookup : public reftest::RefSelectTest {};

const char* kNotFound = "Запись не найдена! Открыть справочник?";

}  // namespace

// One live row resolves silently; none or several ask the pending question and, on No, stop
// without a window. Codes and names compare ignoring case (Cyrillic, ё apart from е), and
// "_", "%" and "\" in a code are plain characters.
TEST_F(RefLookup, CodesAndNamesIgnoringCase) {
  struct Row {
    int Ref;
    bool ByName;
    const char* Typed;
    int Key;  // 0: not resolved
    const char* Code;
    const char* Name;
  };
  const Row rows[] = {
      {103, false, "ЛЕНИНА", 11, "Ленина", "улица Ленина"},
      {108, false, "ленина", 24, "Ленина", "Поселок имени Ленина"},  // the type keeps references apart
      {103, false, "ёлочная", 12, "Ёлочная", "улица Ёлочная"},
      {103, false, "еловая", 13, "ЕЛОВАЯ", "улица Еловая"},
      {103, false, "елочная", 0, "", ""},                            // е is not ё
      {103, true, "МИРА", 14, "мира", "проспект Мира"},              // a part of the name
      {103, true, "ёрш", 16, "Набережн", "Набережная реки Ёрш"},     // a null del is live
      {103, true, "улица", 0, "", ""},                               // several rows
      {103, false, "старая", 0, "", ""},                             // marked deleted
      {121, false, "ТЫС_ШТ", 7, "тыс_шт", "Тысяча штук"},
      {121, false, "тысXшт", 0, "", ""},                             // "_" is no wildcard
      {121, false, "%", 9, "%", "Процент"},
      {121, false, "М\\П", 10, "м\\п", "Метр погонный"},
      {121, false, "м", 3, "м", "Метр"},                             // equality, not a prefix
      {121, true, "тысяча штук", 7, "тыс_шт", "Тысяча штук"},        // the deleted twin does not count
      {121, false, "шт,КГ", 0, "", ""},                              // a list of two codes: two rows
      {121, false, "шт,нет", 1, "шт", "Штука"},                      // a list that finds one row
      {121, false, "УП*", 0, "", ""},                                // a pattern opens the window
  };
  amb::test::ScriptedPrompter prompter;
  for (const Row& row : rows) {
    TCustomRef* ref = Ref(row.Ref);
    ref->PendingQuestion = U(kNotFound);
    if (row.Key == 0) prompter.AnswerNo();
    Variant key;
    QString text = row.ByName ? QString() : U(row.Typed);
    QString name = row.ByName ? U(row.Typed) : QString();
    const bool ok = ref->LookupText(row.ByName, false, false, false, key, text, name);
    EXPECT_EQ(ok, row.Key != 0) << row.Typed;
    if (row.Key != 0) {
      EXPECT_EQ(key.ToInt(), row.Key) << row.Typed;
      EXPECT_EQ(text, U(row.Code)) << row.Typed;
      EXPECT_EQ(name, U(row.Name)) << row.Typed;
      EXPECT_EQ(ref->PendingQuestion, U(kNotFound)) << row.Typed << ": nothing was asked";
    } else {
      EXPECT_TRUE(ref->PendingQuestion.isEmpty()) << row.Typed;
    }
    ref->PendingQuestion.clear();
  }
  EXPECT_EQ(prompter.Pending(), 0);
  EXPECT_TRUE(Requests.empty()) << "No never opens the window";

  // Yes opens the window on the incoming key; its choice fills key, code and name.
  prompter.AnswerYes();
  TCustomRef* streets = Ref(103);
  streets->PendingQuestion = U(kNotFound);
  Answer = Variant(12);
  Variant key(11);
  QString text, name = U("улица");
  EXPECT_TRUE(streets->LookupText(true, false, false, false, key, text, name));
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].Key.ToInt(), 11);
  EXPECT_TRUE(Requests[0].Modal);
  EXPECT_FALSE(Requests[0].Full);
  EXPECT_EQ(key.ToInt(), 12);
  EXPECT_EQ(text, U("Ёлочная"));
  EXPECT_EQ(name, U("улица Ёлочная"));
  EXPECT_EQ(prompter.Texts().last(), U(kNotFound));
  EXPECT_TRUE(DbErrors.isEmpty()) << DbErrors.join(QLatin1Char('\n')).toStdString();
}

// A starred code is a pattern: kept as it is for a caller that takes patterns, else the window
// opens. The show-window mode positions on the first match, or on a deleted row with all rows
// shown.
TEST_F(RefLookup, PatternsAndTheWindow) {
  TCustomRef* streets = Ref(103);
  Variant key;
  QString text = U("Лен*"), name;
  EXPECT_TRUE(streets->LookupText(false, false, true, false, key, text, name));
  EXPECT_EQ(text, U("Лен*"));
  EXPECT_TRUE(RefKeyIsEmpty(key));
  EXPECT_TRUE(Requests.empty());

  EXPECT_FALSE(streets->LookupText(false, false, false, false, key, text, name));
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(text, U("Лен*")) << "a cancelled window leaves the text";

  text = U("ёл*");
  EXPECT_FALSE(streets->LookupText(false, false, false, true, key, text, name));
  ASSERT_EQ(Requests.size(), 2u);
  EXPECT_EQ(Requests[1].Key.ToInt(), 12);  // Ёлочная; ЕЛОВАЯ begins with another letter
  EXPECT_FALSE(Requests[1].Full);

  key = Variant(15);  // Старая, marked deleted
  text = U("Старая");
  EXPECT_FALSE(streets->LookupText(false, false, false, true, key, text, name));
  ASSERT_EQ(Requests.size(), 3u);
  EXPECT_EQ(Requests[2].Key.ToInt(), 15);
  EXPECT_TRUE(Requests[2].Full);
}

// Leaving a field whose text did not change keeps the key without a search; an empty text is
// the empty key unless a value is required; the callback sees the row and its failure is
// ignored.
TEST_F(RefLookup, UnchangedTextKeepsItsKey) {
  TCustomRef* streets = Ref(103);
  Variant key(11);
  QString text = U("ленина"), name;
  int calls = 0;
  const TRefLookupCallback callback = [&calls](void* data, TTableRec* rec) {
    ++calls;
    EXPECT_EQ(*static_cast<int*>(data), 7);
    EXPECT_EQ(rec->FieldByName(QStringLiteral("code"))->GetAsInteger(), 11);
    throw EAmbError(QStringLiteral("callback failed"));
  };
  int data = 7;
  Statements.clear();
  EXPECT_TRUE(streets->LookupText(false, true, false, false, key, text, name, &data, callback));
  EXPECT_EQ(key.ToInt(), 11);
  EXPECT_EQ(text, U("Ленина"));
  EXPECT_EQ(name, U("улица Ленина"));
  EXPECT_EQ(calls, 1);
  for (const QString& s : Statements) EXPECT_FALSE(s.contains(QStringLiteral("upper(Ref.shifr)"))) << s.toStdString();

  text.clear();
  name.clear();
  EXPECT_TRUE(streets->LookupText(false, false, false, false, key, text, name));
  EXPECT_TRUE(RefKeyIsEmpty(key));
  EXPECT_TRUE(Requests.empty());
  EXPECT_FALSE(streets->LookupText(false, true, false, false, key, text, name));
  EXPECT_EQ(Requests.size(), 1u);
}

// Comma lists fill the selection table; a starred token brings every distinct match; with the
// typing flag a list that does not give exactly one row opens the window with the text as
// typed.
TEST_F(RefLookup, CommaListsIntoTheSelectionTable) {
  TCustomRef* units = Ref(121);
  TMTable table;
  struct Row {
    bool ByName;
    bool IncludeDeleted;
    const char* Typed;
    int Rows;
    int Key;
    const char* Text;
    const char* Name;
  };
  const Row rows[] = {
      {false, false, " шт, кг ,М2", 3, 0, "шт,кг,М2", ""},
      {false, false, "КГ", 1, 2, "кг", "Килограмм"},
      {false, false, "тыс*", 1, 0, "тыс*", ""},
      {false, true, "тыс*", 2, 0, "тыс*", ""},
      {true, false, "литр, килограмм", 2, 0, "", "Литр,Килограмм"},
  };
  for (const Row& row : rows) {
    Variant key(5);
    QString text = row.ByName ? QString() : U(row.Typed);
    QString name = row.ByName ? U(row.Typed) : QString();
    EXPECT_TRUE(units->ResolveText(key, text, name, row.ByName, false, true, false, false, &table, row.IncludeDeleted))
        << row.Typed;
    EXPECT_EQ(table.RecordCount(), row.Rows) << row.Typed;
    EXPECT_EQ(key.ToInt(), row.Key) << row.Typed;
    EXPECT_EQ(text, U(row.Text)) << row.Typed;
    EXPECT_EQ(name, U(row.Name)) << row.Typed;
  }
  // The table's columns: the hidden key, code, name.
  ASSERT_NE(table.FindField(QStringLiteral("code")), nullptr);
  EXPECT_FALSE(table.FindField(QStringLiteral("code"))->Visible());
  EXPECT_EQ(table.FindField(QStringLiteral("shifr"))->DisplayLabel(), U("Шифр"));
  EXPECT_EQ(table.FindField(QStringLiteral("name"))->DisplayWidth(), 30);

  units->Typing = true;
  Variant key;
  QString text = U("шт, нет,кг"), name;
  EXPECT_FALSE(units->ResolveText(key, text, name, false, false, true, false, true, &table, false));
  ASSERT_EQ(Requests.size(), 1u);
  EXPECT_EQ(Requests[0].SelectionTable, &table);
  EXPECT_TRUE(Requests[0].AppendSelection);
  EXPECT_EQ(text, U("шт, нет,кг"));
  units->Typing = false;

  // Without selection-table support the table is not used.
  TMTable other;
  TCustomRef* streets = Ref(103);
  streets->SelectionTableSupport = false;
  text = U("мира");
  EXPECT_TRUE(streets->ResolveText(key, text, name, false, false, true, false, false, &other, false));
  EXPECT_EQ(key.ToInt(), 14);
  EXPECT_FALSE(other.Active());
  EXPECT_THROW(streets->SelectMultiple(true, &other, text), EAmbError);
}

// Exact code search refuses patterns; searches by name give live rows first.
TEST_F(RefLookup, ExactCodesAndOrderedNames) {
  TCustomRef* streets = Ref(103);
  EXPECT_FALSE(streets->FindByShifr(U("Лен*"), true));
  EXPECT_TRUE(streets->FindByShifr(U("ЛЕНИНА"), false));
  EXPECT_EQ(streets->GetFieldValue(RefRoleCode).ToInt(), 11);
  EXPECT_FALSE(streets->FindByShifr(U("Старая"), false));
  EXPECT_TRUE(streets->FindByShifr(U("Старая"), true));
  EXPECT_EQ(streets->FindByText(QString(), true), 0);

  TCustomRef* units = Ref(121);
  EXPECT_EQ(units->FindByTextOrdered(U("*тысяча*"), true), 2);
  EXPECT_EQ(units->GetFieldValue(RefRoleCode).ToInt(), 7);
  EXPECT_EQ(units->FindByTextOrdered(U("*тысяча*"), false), 1);
  EXPECT_EQ(units->FindByText(U("м*"), true), 3);  // м, М2, м\п
  EXPECT_TRUE(DbErrors.isEmpty());
}
