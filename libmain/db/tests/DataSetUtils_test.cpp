/*
 * Runs the data set helpers against small in-memory tables: finding and filtering text, setting up
 * and copying fields, reading typed values and attaching display handlers. TList builds the table
 * that most of the tests share; they then move its cursor, close it, reopen it or free it to see
 * what the helpers keep. Steps within a test depend on their order, because the cursor, the
 * filter, LastLocateText and the registered filter items carry over from one call to the next.
 */
#include "DataSetUtils.h"
#include "DateTexts.h"
#include "MTable.h"
#include <gtest/gtest.h>

namespace {

// An open table left on its first record. The rows supply only Id, Name and City, so Sum gets no
// value here.
struct TList {
  TMTable t;
  explicit TList(std::initializer_list<std::tuple<int, const char*, const char*>> rows) {
    t.CreateField(QStringLiteral("Id"), ftInteger);
    t.CreateField(QStringLiteral("Name"), ftString, 40);
    t.CreateField(QStringLiteral("City"), ftString, 40);
    t.CreateField(QStringLiteral("Sum"), ftCurrency);
    t.Open();
    for (const auto& [id, name, city] : rows)
      t.AppendRecord({Variant(id), Variant(QString::fromUtf8(name)), Variant(QString::fromUtf8(city))});
    t.First();
  }
  // The field was created as "Id"; lookup by name ignores case, and several tests rely on that.
  int Id() { return t.FieldByName(QStringLiteral("id"))->AsInteger(); }
  // Makes one visible row active per loop pass and reads its Id. The record that was current
  // before is current again afterwards, which the filter test needs when it calls Id() after
  // Ids().
  std::vector<int> Ids() {
    std::vector<int> out;
    for (int row = 0; row < t.RowCount(); ++row) {
      TActiveRowScope s(t, row);
      out.push_back(Id());
    }
    return out;
  }
};

TEST(DataSetUtils, LocateTextMovesToTheNextMatchOrStaysPut) {
  TList l({{1, "Иванов", "Москва"}, {2, "Петров", "Тверь"}, {3, "Сидоров", "Москва"}, {4, "Кузнецов", "Тула"}});
  struct Row {
    int start;  // RecNo before
    const char* text;
    int mode, matchType;
    const char* field;  // expected answer
    int end;            // RecNo after
  };
  const Row rows[] = {
      {1, "моск", 0, 0, "City", 3},   // forwards: the current record is not tested
      {3, "моск", 2, 0, "City", 1},   // backwards
      {3, "моск", 1, 0, "City", 1},   // from the first, testing it
      {4, "тула", 0, 2, "", 4},       // forwards from the last finds nothing and stays
      {1, "ов", 0, 3, "Name", 2},     // ends with
      {1, "етр", 0, 1, "Name", 2},    // contains
      {2, "Тверь", 2, 2, "", 2},      // backwards from record 2 tests only record 1
  };
  for (const auto& r : rows) {
    // Setting the start record for each row keeps the rows independent of where the previous
    // search ended.
    l.t.SetRecNo(r.start);
    // Blanks around a listed name are ignored, and the unknown Nosuch is skipped instead of
    // raising. The answer is the name of the field that matched, or empty when no record did.
    const QString found = LocateText(QString::fromUtf8(r.text), QStringLiteral("Name; City;Nosuch"), &l.t, r.mode,
                                     r.matchType, false, false);
    EXPECT_EQ(found, QString::fromLatin1(r.field)) << r.text << " mode " << r.mode;
    EXPECT_EQ(l.t.RecNo(), r.end) << r.text << " mode " << r.mode;
  }
  // The text is remembered even though the last search of the table found nothing.
  EXPECT_EQ(LastLocateText, QStringLiteral("Тверь"));
  // With the first of the two flags on, "москва" no longer finds "Москва": the search has become
  // case-sensitive. An empty text finds nothing.
  EXPECT_EQ(LocateText(QStringLiteral("москва"), QStringLiteral("City"), &l.t, 1, 2, true, false), QString());
  EXPECT_EQ(LocateText(QString(), QStringLiteral("City"), &l.t, 1, 2, false, false), QString());
}

TEST(DataSetUtils, TextFilterShowsMatchingRecordsAndABlankRemovesIt) {
  TList l({{1, "Иванов", "Москва"}, {2, "Петров", "Тверь"}, {3, "Сидоров", "Москва"}});
  // Held by pointer so that the source can be freed while the table lives on.
  auto src = std::make_unique<TDataSource>(&l.t);
  l.t.SetRecNo(3);
  ApplyTextFilter(QStringLiteral("моск"), QStringLiteral("City;Name"), src.get());
  EXPECT_TRUE(l.t.Filtered());
  EXPECT_EQ(l.Ids(), (std::vector<int>{1, 3}));
  EXPECT_EQ(l.Id(), 3);  // the current record passed and stays current
  // A new text replaces the earlier filter instead of narrowing it further.
  ApplyTextFilter(QStringLiteral("иван"), QStringLiteral("Name"), src.get());
  EXPECT_EQ(l.Ids(), (std::vector<int>{1}));
  ApplyTextFilter(QStringLiteral("x"), QStringLiteral("Nosuch"), src.get());  // a sole missing field passes all
  EXPECT_EQ(l.Ids(), (std::vector<int>{1, 2, 3}));
  ApplyTextFilter(QStringLiteral(" "), QStringLiteral("Name"), src.get());
  EXPECT_FALSE(l.t.Filtered());
  EXPECT_EQ(l.Ids(), (std::vector<int>{1, 2, 3}));

  // Removing the filter does not remove the item registered for this source.
  ASSERT_NE(AmbFilterItems().Find(src.get()), nullptr);
  const int items = AmbFilterItems().Count();
  // A text must be set before the table closes, or the empty FilterText below would prove nothing.
  ApplyTextFilter(QStringLiteral("тверь"), QStringLiteral("City"), src.get());
  l.t.Close();
  EXPECT_EQ(AmbFilterItems().Find(src.get())->FilterText(), QString());  // a closed set forgets the text
  l.t.Open();
  // The reopened table starts without its old rows, so this record alone makes up the final count
  // of 1.
  l.t.AppendRecord({Variant(9), Variant(QStringLiteral("z")), Variant(QStringLiteral("w"))});
  src.reset();
  EXPECT_EQ(AmbFilterItems().Count(), items - 1);  // the freed source took its item along
  l.t.Refilter();  // the handler outlives its item and lets every record pass
  EXPECT_EQ(l.t.RecordCount(), 1);

  TList other({{1, "a", "b"}, {2, "c", "d"}});
  TDataSource src2(&other.t);
  // This handler belongs to the caller. "a" would match record 1, so seeing only record 2
  // afterwards proves that the handler was not replaced.
  other.t.SetOnFilterRecord([](TDataSet& d, bool& accept) { accept = d.FieldByName(QStringLiteral("id"))->AsInteger() == 2; });
  other.t.SetFiltered(true);
  ApplyTextFilter(QStringLiteral("a"), QStringLiteral("Name"), &src2);  // filtered by other means: nothing
  EXPECT_EQ(other.Ids(), (std::vector<int>{2}));
  EXPECT_EQ(AmbFilterItems().Find(&src2), nullptr);
}

TEST(DataSetUtils, SetupQueryFieldsLabelsOrdersAndHidesFields) {
  TList l({{1, "a", "b"}});
  // The parts are title, field name, width and position. Index 0 moves City to the front, the
  // empty width leaves Name at 40, and Id, which no line mentions, is hidden.
  SetupQueryFields(&l.t, {QStringLiteral("Город;city;25;0"), QStringLiteral("Имя;NAME;")});
  EXPECT_EQ(l.t.Fields(0)->FieldName(), QStringLiteral("City"));
  EXPECT_EQ(l.t.Fields(0)->DisplayLabel(), QStringLiteral("Город"));
  EXPECT_EQ(l.t.Fields(0)->DisplayWidth(), 25);
  EXPECT_TRUE(l.t.FieldByName(QStringLiteral("name"))->Visible());
  EXPECT_EQ(l.t.FieldByName(QStringLiteral("name"))->DisplayWidth(), 40);
  EXPECT_FALSE(l.t.FieldByName(QStringLiteral("id"))->Visible());
  QStringList cols;
  AddVisibleColumns(cols, &l.t);
  // The columns come back in field order with the field's own spelling, "City" and not the "city"
  // of the setup line.
  EXPECT_EQ(cols, (QStringList{QStringLiteral("Город;City;25"), QStringLiteral("Имя;Name;40")}));

  // The rest is the piece of the line that the message must quote: "T;F;wide" fails at its width
  // and quotes "wide", "T;F;1;2;3" has one part too many and quotes "3", and an empty title quotes
  // the whole line.
  struct Bad {
    const char* spec;
    const char* rest;
  };
  for (const Bad& b : {Bad{"Title", ""}, Bad{"T;F;wide", "wide"}, Bad{";F;1", ";F;1"}, Bad{"T;F;1;2;3", "3"}}) {
    try {
      SetupQueryFields(&l.t, {QString::fromLatin1(b.spec)});
      // Reached only when no exception came; without it an accepted bad line would pass unnoticed.
      FAIL() << b.spec;
    } catch (const EAmbError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Неверный формат в строке ") + QString::fromLatin1(b.rest) +
                                 QStringLiteral(".Должно быть \"Title;FieldName;Width[;Index]\""))
          << b.spec;
    }
  }
}

// A value, a Null, a missing field and a closed set: the typed readers answer the value or empty.
TEST(DataSetUtils, TypedReadersAnswerEmptyForNullMissingOrClosed) {
  TList l({{7, "Иванов", "Москва"}});
  l.t.CreateField(QStringLiteral("Day"), ftDate);
  l.t.Close();
  // Reopening brings the added Day field into use but drops the old rows, so a complete record is
  // appended again, this time with City left without a value.
  l.t.Open();
  l.t.AppendRecord({Variant(7), Variant(QStringLiteral("Иванов")), Variant(), Variant(QStringLiteral("12.50")),
                    Variant(TDateTime::EncodeDate(2026, 3, 1))});
  l.t.First();
  EXPECT_EQ(DataSetFieldInt(&l.t, QStringLiteral("ID")), 7);
  EXPECT_EQ(DataSetFieldCurrency(&l.t, QStringLiteral("Sum")), Currency::FromDouble(12.5));
  EXPECT_DOUBLE_EQ(DataSetFieldFloat(&l.t, QStringLiteral("Sum")), 12.5);
  EXPECT_EQ(DataSetFieldDate(&l.t, QStringLiteral("Day")), TDateTime::EncodeDate(2026, 3, 1));
  EXPECT_EQ(DataSetFieldStr(&l.t, QStringLiteral("City")), QString());
  // City is a text field without a value here, and the integer reader answers 0 instead of failing
  // to convert.
  EXPECT_EQ(DataSetFieldInt(&l.t, QStringLiteral("City")), 0);
  EXPECT_EQ(DataSetFieldInt(&l.t, QStringLiteral("Nosuch")), 0);
  EXPECT_EQ(DataSetFieldDate(nullptr, QStringLiteral("Day")), TDateTime());
  l.t.Close();
  // On a closed set the field lookup answers null, and the typed readers fall back to their empty
  // values.
  EXPECT_EQ(OpenDataSetField(&l.t, QStringLiteral("Id")), nullptr);
  EXPECT_EQ(DataSetFieldCurrency(&l.t, QStringLiteral("Sum")), Currency());
  EXPECT_EQ(DataSetFieldDate(&l.t, QStringLiteral("Day")), TDateTime());
}

TEST(DataSetUtils, CopiesFieldValuesAndReadsFieldTexts) {
  TList src({{7, "Иванов", "Москва"}});
  TList dest({{1, "x", "y"}});
  // The target must be in edit state before values are written to it; Post below ends that state.
  dest.t.Edit();
  // Fields are paired by position. Name fills name, the missing source Nosuch sets city to Null,
  // and the missing target "absent" is skipped without an error.
  CopyFieldValues(&src.t, &dest.t, {QStringLiteral("Name"), QStringLiteral("Nosuch"), QStringLiteral("Id")},
                  {QStringLiteral("name"), QStringLiteral("city"), QStringLiteral("absent")}, true);
  EXPECT_EQ(dest.t.FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("Иванов"));
  EXPECT_TRUE(dest.t.FieldByName(QStringLiteral("city"))->IsNull());
  src.t.Close();
  // A closed source leaves the target untouched, so the name copied before is still there.
  CopyFieldValues(&src.t, &dest.t, {QStringLiteral("Name")}, {QStringLiteral("name")}, false);
  EXPECT_EQ(dest.t.FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("Иванов"));
  dest.t.Post();

  EXPECT_EQ(DataSetFieldStr(&dest.t, QStringLiteral("NAME")), QStringLiteral("Иванов"));
  EXPECT_EQ(DataSetFieldStr(&dest.t, QStringLiteral("nosuch")), QString());
  EXPECT_EQ(DataSetFieldStr(&src.t, QStringLiteral("name")), QString());
  EXPECT_TRUE(DataSetHasRecords(&dest.t));
  EXPECT_FALSE(DataSetHasRecords(&src.t));
  EXPECT_EQ(VisibleRecordCount(&src.t), 0);
  // One name gives the plain value, several give an array (high bound 1 means two elements), and a
  // blank list gives Null. Blanks around names are dropped here, unlike in AddFieldsByNames below.
  EXPECT_TRUE(GetFieldValues(&dest.t, QStringLiteral(" id "), QStringLiteral(",")) == Variant(1));
  const Variant two = GetFieldValues(&dest.t, QStringLiteral("id, name"), QStringLiteral(","));
  EXPECT_EQ(two.ArrayHighBound(), 1);
  EXPECT_TRUE(GetFieldValues(&dest.t, QStringLiteral(" "), QStringLiteral(",")).IsNull());
  std::vector<TField*> fields;
  AddFieldsByNames(fields, &dest.t, QStringLiteral("Id,City"));
  EXPECT_EQ(fields.size(), 2u);
  EXPECT_THROW(AddFieldsByNames(fields, &dest.t, QStringLiteral("Id, City")), EDatabaseError);  // names are not trimmed

  // An empty format stands for the default one that MoneyDisplayFormat answers.
  SetCurrencyFieldsFormat(&dest.t, QString());
  EXPECT_EQ(dest.t.FieldByName(QStringLiteral("sum"))->DisplayFormat(), MoneyDisplayFormat());
  EXPECT_TRUE(IsCurrencyField(dest.t.FieldByName(QStringLiteral("sum"))));
  EXPECT_FALSE(IsPlainFloatField(dest.t.FieldByName(QStringLiteral("sum"))));
}

TEST(DataSetUtils, QueryFieldsAreMadeOnceAndCalculatedFieldsAdded) {
  TDataSet ds;
  ds.FieldDefs().Add(QStringLiteral("A"), ftInteger);
  ds.FieldDefs().Add(QStringLiteral("B"), ftString, 5);
  // Builds the fields from the definitions while the set is closed. A second call must raise,
  // because the fields already exist.
  CreateQueryFields(&ds);
  EXPECT_EQ(ds.FieldCount(), 2);
  try {
    CreateQueryFields(&ds);
    FAIL() << "fields made twice";
  } catch (const EAmbError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Нельзя пересоздать поля в TDataSet!"));
  }
  // An unknown type yields no field and adds none, as the count of 3 after opening confirms.
  EXPECT_EQ(AddCalcField(&ds, ftUnknown, QStringLiteral("C"), 0), nullptr);
  TField* c = AddCalcField(&ds, ftString, QStringLiteral("C"), 10);
  ds.OnCalcFields = [](TDataSet& d) {
    d.FieldByName(QStringLiteral("c"))->SetAsString(d.FieldByName(QStringLiteral("b"))->AsString() + QStringLiteral("!"));
  };
  ds.Open();
  EXPECT_EQ(ds.FieldCount(), 3);  // persistent fields: no default fields join them
  ds.AppendRecord({Variant(1), Variant(QStringLiteral("hi"))});
  // The calculated text is already there after the append, and the pointer taken before opening
  // still serves.
  EXPECT_EQ(c->AsString(), QStringLiteral("hi!"));
  ds.Close();
  EXPECT_EQ(ds.FieldCount(), 3);
}

// Renders balances the way a descendant would.
class TSignText : public TFieldGetText {
public:
  // The text arrives holding the default form, so mid(1) cuts off the minus and -5 becomes "(5)".
  // Testing displayText keeps the brackets out of the editing text, which must remain "-5".
  void GetText(TField& sender, QString& text, bool displayText) override {
    if (displayText && sender.AsInteger() < 0) text = QStringLiteral("(") + text.mid(1) + QStringLiteral(")");
  }
};

TEST(DataSetUtils, FieldGetTextAttachesToTheListedFieldsAndLetsGo) {
  // Held by pointer so that the table can be freed while the handler object is still attached to
  // it.
  auto l = std::make_unique<TList>(std::initializer_list<std::tuple<int, const char*, const char*>>{{-5, "a", "b"}});
  TSignText texts;
  // The names are set before SetQuery attaches the handler; one that the table lacks is passed
  // over.
  texts.FieldNames = QStringLiteral("Id;Nosuch");
  texts.SetQuery(&l->t);
  TField* id = l->t.FieldByName(QStringLiteral("id"));
  EXPECT_EQ(id->DisplayText(), QStringLiteral("(5)"));
  EXPECT_EQ(id->Text(), QStringLiteral("-5"));
  QString own;
  // Gives the text the field would show by itself, although the handler is still attached.
  FieldDefaultText(id, own, true);
  EXPECT_EQ(own, QStringLiteral("-5"));
  // Detaching restores the field's own display text. The set is then attached again so that
  // freeing it meets a live link.
  texts.SetQuery(nullptr);
  EXPECT_EQ(id->DisplayText(), QStringLiteral("-5"));
  texts.SetQuery(&l->t);
  l.reset();
  EXPECT_EQ(texts.Query(), nullptr);  // the freed data set is forgotten
}

}  // namespace
