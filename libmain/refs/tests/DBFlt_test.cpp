// The filter engine: its WHERE text is run on the test cluster and judged by the rows it keeps.
#include "AmbHooks.h"
#include "DateUtils.h"
#include "DBFlt.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "FltTableTest.h"
#include "PgConnection.h"
#include "TestDatabase.h"
#include <QtWidgets/QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <set>

namespace {

// Plain std::string lets gtest compare the result with the char literals of the tables by value
// and print it readably on a failure.
std::string S(const QString& s) { return s.toStdString(); }
// Takes the day first, as the dates are written in the texts under test, and turns the order round
// for EncodeDate.
TDateTime Dmy(int d, int m, int y) { return TDateTime::EncodeDate(y, m, d); }

// The tables are made once for the suite, while Flt is built anew for each test, since gtest
// creates a fixture object per test. A test that needs other data makes its own table, so the ids
// expected from flt_t hold throughout.
class FltTest : public reftest::FltTableTest {
protected:
  static void SetUpTestSuite() {
    // The rows sit on the edges the tests probe: 3 is the last minute of January and 4 the first
    // moment of February, 7 and 8 do the same for May and June, 4 to 6 hold characters special to
    // LIKE, 6 has NULLs and 8 an empty name. Changing a value shifts the expected ids of several
    // tests.
    OpenTables(QStringLiteral(
        "DROP TABLE IF EXISTS flt_t;"
        "CREATE TABLE flt_t (id INT, name VARCHAR(40), num INT, amount DOUBLE PRECISION, d TIMESTAMP(3));"
        "INSERT INTO flt_t VALUES"
        " (1, 'Иванов', 5, 1.005, '2005-01-01 00:00'),"
        " (2, 'ИВАНОВА', 10, 2.5, '2005-01-15 10:30'),"
        " (3, 'петров', 7, 3.14159, '2005-01-31 23:59'),"
        " (4, '50%off', 11, -1, '2005-02-01 00:00'),"
        " (5, 'a_b', 0, 0, '2005-03-15 06:00'),"
        " (6, 'a\\b', NULL, NULL, NULL),"
        " (7, 'ab', 3, 10, '2005-05-31 22:00'),"
        " (8, '', 1, 1, '2005-06-01 00:00');"
        "DROP TABLE IF EXISTS flt_days;"
        "CREATE TABLE flt_days (id INT, d DATE);"
        "INSERT INTO flt_days VALUES (1, CURRENT_DATE), (2, CURRENT_DATE - 5), (3, CURRENT_DATE - 20),"
        " (4, CURRENT_DATE + 2);"));
  }

  // The ids the condition keeps, "1,2,3".
  static std::string Ids(const QString& Where, const QString& Table = QStringLiteral("flt_t")) {
    // string_agg gives NULL when no row is left, so coalesce turns that into an empty string that
    // can be compared. The alias t must stay, because fields made with the prefix t write
    // t.column. An empty condition drops the WHERE word altogether, which keeps every row.
    return S(Db->Scalar(QStringLiteral("SELECT coalesce(string_agg(id::text, ',' ORDER BY id), '') FROM ") + Table +
                        QStringLiteral(" t") + (Where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Where)));
  }

  // Makes a field in the fixture's filter through the class registry and hands it back as its real
  // type. Without a Name the field is called Flt plus the column, so the column d gives Fltd, the
  // name seen later in the state lines.
  template <class T>
  T* Add(const char* Class, const QString& Column, const QString& Name = QString()) {
    auto* f = dynamic_cast<T*>(CreateFltField(QString::fromLatin1(Class), &Flt, nullptr, Column, QStringLiteral("t"),
                                              Column, Name.isEmpty() ? QStringLiteral("Flt") + Column : Name, 1000));
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot stand in a
    // function that returns a pointer.
    EXPECT_NE(f, nullptr);
    return f;
  }

  TDBFlt Flt;
};

// Runs each typed value as real SQL and compares the ids kept, so the exact text of the condition
// may change as long as it selects the same rows.
TEST_F(FltTest, StringValuesKeepTheRowsTheOldServerKept) {
  const TFltStrOptions def = FltOpt(fsoUpCase) | FltOpt(fsoSubLStr);
  // Case is ignored even with options 0: ИвАнОв finds Иванов, but not ИВАНОВА, as no substring
  // option is set. An underscore acts as a wildcard, so a_ also finds ab, while a backslash stands
  // for itself. A lone star restricts nothing, inverted or not. A quote in the text stays part of
  // the value, so such rows match no name.
  struct Row {
    const char* Value;
    TFltStrOptions Options;
    bool Inverted;
    const char* Ids;
  } rows[] = {
      {"иван", def, false, "1,2"},
      {"ИвАнОв", 0, false, "1"},
      {"ИВАНОВ", FltOpt(fsoLoCase), false, "1"},
      {"иВан", FltOpt(fsoLoCase) | FltOpt(fsoSubLStr), false, "1,2"},
      {"*ров", def, false, "3"},
      {"ОВ", FltOpt(fsoUpCase) | FltOpt(fsoSubRStr), false, "1,3"},
      {"ан", FltOpt(fsoSubMStr), false, "1,2"},
      {"иван, Петров", def, false, "1,2,3"},
      {"*", def, false, "1,2,3,4,5,6,7,8"},
      {"*", def, true, "1,2,3,4,5,6,7,8"},
      {"50%", def, false, "4"},
      {"a_", def, false, "5,6,7"},
      {"a\\b", def, false, "6"},
      {"a\\b", FltOpt(fsoUpCase), false, "6"},
      {"ab", FltOpt(fsoUpCase), false, "7"},
      {"иван", def, true, "3,4,5,6,7,8"},
      {"x' OR '1'='1", def, false, ""},
      {"'); DROP TABLE flt_t; --", def, false, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Value);
    // A filter of its own for each row, otherwise the conditions of earlier rows would be joined
    // to this one.
    TDBFlt flt;
    TFltString* f = AddFltString(&flt, nullptr, 0, QStringLiteral("FltName"), QStringLiteral("Имя"),
                                 QStringLiteral("t"), QStringLiteral("name"), r.Options);
    f->SetValueText(0, QString::fromUtf8(r.Value));
    if (r.Inverted) f->SetInverted(true);
    EXPECT_EQ(Ids(flt.GetSqlWhere()), r.Ids) << S(flt.GetSqlWhere());
  }
  // The last two values carry SQL of their own; all eight rows still being there shows that it was
  // compared as text and not run.
  EXPECT_EQ(S(Db->Scalar(QStringLiteral("SELECT count(*) FROM flt_t"))), "8");
}

// Checks the text of the condition itself, parentheses included, and how values and options are
// normalised; nothing is run on the server here.
TEST_F(FltTest, StringConditionShapes) {
  auto* f = Add<TFltString>("TFltString", QStringLiteral("F"));
  // Without a prefix the column appears as plain F, which keeps the expected texts short.
  f->SetPrefix(QString());
  f->Value = QStringLiteral("ab");
  EXPECT_EQ(S(f->BuildSql()), "((((UPPER(F) LIKE 'AB%' ESCAPE '\\'))))");
  f->Value = QStringLiteral("ab,*cd");
  // A comma splits the value into alternatives joined by OR. The leading star adds a percent sign
  // in front while the default left-substring option still adds one behind, so *cd becomes '%CD%'.
  EXPECT_EQ(S(f->BuildSql()), "((((UPPER(F) LIKE 'AB%' ESCAPE '\\'))) OR (((UPPER(F) LIKE '%CD%' ESCAPE '\\'))))");
  // An empty value keeps the empty texts; the field goes off when the text is cleared.
  f->Value.clear();
  EXPECT_EQ(S(f->BuildSql()), "UPPER(F)=''");
  // SetValueText also sets the on state: on after x, off after an empty text.
  f->SetValueText(0, QStringLiteral("x"));
  EXPECT_TRUE(f->GetIsOn());
  f->SetValueText(0, QString());
  EXPECT_FALSE(f->GetIsOn());
  // A numeric text compares a number column by its text.
  f->IsNumeric = true;
  f->Value = QStringLiteral("12");
  // LIKE needs text, hence the cast: 12 then finds every number that begins with 12, such as 12 or
  // 120.
  EXPECT_EQ(S(f->BuildSql()), "((((UPPER(CAST(F AS VARCHAR)) LIKE '12%' ESCAPE '\\'))))");
  // Options normalise: at most one substring option, upper case over lower.
  f->SetOptions(FltOpt(fsoUpCase) | FltOpt(fsoLoCase) | FltOpt(fsoSubRStr) | FltOpt(fsoSubMStr));
  // Of the four options given two remain: upper case wins over lower, and the right substring wins
  // over the middle one.
  EXPECT_EQ(f->Options(), FltOpt(fsoUpCase) | FltOpt(fsoSubRStr));
}

TEST_F(FltTest, IntegerAndRealRanges) {
  // A single number in TFltInteger is a lower bound: 7 keeps 10, 7 and 11, which are ids 2, 3 and
  // 4. The Simple kinds test equality instead. With IncBounds off, from 5 to 10 leaves just the 7
  // of id 3. The NULL of id 6 passes no comparison.
  struct Row {
    const char* Class;
    const char* Column;
    const char* Text;
    bool IncBounds;
    const char* Ids;
  } rows[] = {
      {"TFltInteger", "num", "от 5 до 10", true, "1,2,3"},
      {"TFltInteger", "num", "от 5 до 10", false, "3"},
      {"TFltInteger", "num", "7", true, "2,3,4"},
      {"TFltInteger", "num", "от -1 до 1", true, "5,8"},
      {"TFltIntSimple", "num", "10", true, "2"},
      {"TFltReal", "amount", "от 1 до 3", true, "1,2,8"},
      {"TFltRealSimple", "amount", "3,14", true, "3"},
      {"TFltRealSimple", "amount", "1,01", true, "1"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.Class) + " " + r.Text);
    TDBFlt flt;
    auto* f = dynamic_cast<TFltNumeric*>(CreateFltField(QString::fromLatin1(r.Class), &flt, nullptr,
                                                        QString::fromLatin1(r.Column), QStringLiteral("t"),
                                                        QStringLiteral("N"), QStringLiteral("FltN"), 0));
    ASSERT_NE(f, nullptr);
    f->IncBounds = r.IncBounds;
    f->SetValueText(0, QString::fromUtf8(r.Text));
    EXPECT_EQ(Ids(flt.GetSqlWhere()), r.Ids) << S(flt.GetSqlWhere());
  }
}

// Cell 0 is the main cell holding the whole range as text; cells 1 and 2 are its lower and upper
// bound. Writing to the main cell sets both bounds and their on states.
TEST_F(FltTest, MainCellOfARangeSetsTheBounds) {
  auto* f = Add<TFltInteger>("TFltInteger", QStringLiteral("num"));
  f->SetValueText(0, QStringLiteral("от 5 до 10"));
  EXPECT_TRUE(f->MinOn() && f->MaxOn());
  EXPECT_EQ(S(f->GetValueText(0)), "от 5 до 10");
  f->SetValueOn(0, false);
  f->SetValueText(0, QStringLiteral("7"));
  EXPECT_TRUE(f->MinOn());
  EXPECT_FALSE(f->MaxOn());
  // The single number was stored in both bounds, though just the lower one is on. Switching the
  // upper bound on later would thus start from 7 and not from the earlier 10.
  EXPECT_EQ(f->MaxValue(), 7);
  // A text that is no number is refused with a message; the bound keeps its value.
  QString shown;
  AmbHooks::ShowMessage = [&](const QString& m) { shown = m; };
  // The text begins with a valid number but is refused as a whole; taking the leading 1 would have
  // changed the bound from 7.
  f->SetValueText(1, QStringLiteral("1; DROP"));
  AmbHooks::ShowMessage = nullptr;
  EXPECT_EQ(S(shown), "Неверное число");
  EXPECT_EQ(f->MinValue(), 7);

  // Moving the start of a date range by whole months moves its end along.
  auto* d = Add<TFltDate>("TFltDate", QStringLiteral("d"));
  // With SynchroDates the end follows the start. January 1 to 31 is set first; moving the start
  // two months on to March 1 carries the end to March 31, so the range still covers one full
  // month.
  d->SynchroDates = true;
  d->SetValueText(1, QStringLiteral("01.01.2005"));
  d->SetValueText(2, QStringLiteral("31.01.2005"));
  d->SetValueOn(2, true);
  d->SetValueText(1, QStringLiteral("01.03.2005"));
  EXPECT_EQ(S(d->GetValueText(0)), "от 01.03.2005 до 31.03.2005");
  AmbHooks::ShowMessage = [&](const QString& m) { shown = m; };
  d->SetValueText(1, QStringLiteral("32.03.2005"));
  EXPECT_EQ(S(shown), "Неверная дата");
  // The refused date leaves the start as it was, so a typing error does not disturb the range.
  EXPECT_EQ(S(d->GetValueText(1)), "01.03.2005");
}

// Most date columns hold a time of day: every date condition compares whole days as half-open
// ranges, so the evening of a period's last day is in the period.
TEST_F(FltTest, DateConditionsKeepTheLastDayOfTheirPeriod) {
  auto* f = Add<TFltDate>("TFltDate", QStringLiteral("d"));
  f->SetPrefix(QString());
  // Both settings of WithTime must give the same SQL, since the bounds are whole days either way.
  for (const bool withTime : {false, true}) {
    SCOPED_TRACE(withTime ? "with time" : "dates only");
    f->WithTime = withTime;
    f->IncBounds = true;
    f->SetMinValue(Dmy(1, 1, 2005).Value());
    f->SetMaxValue(Dmy(31, 1, 2005).Value());
    f->SetValueOn(0, true);
    f->SetValueOn(2, true);
    // Dates are written month first. The inclusive end January 31 turns into an exclusive February
    // 1, which keeps id 3 at 23:59 and leaves out id 4 at midnight.
    EXPECT_EQ(S(f->GetSql()), "(d>='01/01/2005' AND d<'02/01/2005')");
    EXPECT_EQ(S(f->GetValueCaption()), S(PeriodText(false, Dmy(1, 1, 2005), Dmy(31, 1, 2005))));
    EXPECT_EQ(Ids(Flt.GetSqlWhere()), "1,2,3");
    f->IncBounds = false;
    // Without the bounds both end days drop out completely: the start moves on to January 2 and
    // the end stops before January 31 begins.
    EXPECT_EQ(S(f->GetSql()), "(d>='01/02/2005' AND d<'01/31/2005')");
    f->IncBounds = true;
    f->SetValueOn(2, false);
    EXPECT_EQ(S(f->GetSql()), "(d>='01/01/2005')");
    // Equal bounds mean one whole day and not one instant, so the upper limit is again the day
    // after.
    f->SetMaxValue(Dmy(1, 1, 2005).Value());
    f->SetValueOn(2, true);
    EXPECT_EQ(S(f->GetSql()), "(d>='01/01/2005' AND d<'01/02/2005')");
    EXPECT_EQ(Ids(Flt.GetSqlWhere()), "1");
  }

  // TFltDateSimple matches any time within its day, so January 15 finds id 2 at 10:30.
  // TFltDateBounds keeps everything up to the end of its day, which brings in id 3 at 23:59.
  struct Row {
    const char* Class;
    TDateTime Day;
    const char* Ids;
  } rows[] = {
      {"TFltDateSimple", Dmy(1, 2, 2005), "4"},
      {"TFltDateSimple", Dmy(15, 1, 2005), "2"},
      {"TFltDateBounds", Dmy(31, 1, 2005), "1,2,3"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Class);
    TDBFlt flt;
    auto* g = dynamic_cast<TCustomFltDate*>(CreateFltField(QString::fromLatin1(r.Class), &flt, nullptr,
                                                           QStringLiteral("d"), QStringLiteral("t"),
                                                           QStringLiteral("D"), QStringLiteral("FltD"), 0));
    ASSERT_NE(g, nullptr);
    g->SetValue(r.Day.Value());
    g->SetIsOn(true);
    EXPECT_EQ(Ids(flt.GetSqlWhere()), r.Ids) << S(flt.GetSqlWhere());
  }
}

// Covers month periods and times of day, where the upper end and a range running past midnight are
// easy to get wrong.
TEST_F(FltTest, MonthsAreHalfOpenAndTimesWrapMidnight) {
  auto* p = Add<TFltPeriod>("TFltPeriod", QStringLiteral("d"));
  p->SetValueText(1, QStringLiteral("03.2005"));
  p->SetValueText(2, QStringLiteral("05.2005"));
  // The last month is included by stopping before the first of the next: May ends at June 1, so id
  // 7 on the evening of May 31 is in and id 8 at midnight of June 1 is out.
  EXPECT_EQ(S(p->GetSql()), "(t.d>='03/01/2005' AND t.d<'06/01/2005')");
  EXPECT_EQ(Ids(Flt.GetSqlWhere()), "5,7");
  p->SetValueText(1, QStringLiteral("01.2005"));
  p->SetValueText(2, QStringLiteral("01.2005"));
  EXPECT_EQ(Ids(Flt.GetSqlWhere()), "1,2,3");
  // Switched off so that the time conditions below are judged alone; fields that are on are joined
  // by AND.
  p->SetIsOn(false);

  auto* t = Add<TFltTime>("TFltTime", QStringLiteral("d"));
  t->SetValueText(1, QStringLiteral("22:00"));
  t->SetValueText(2, QStringLiteral("06:00"));
  // The start is later than the end, so the range runs over midnight. Both ends count: id 7 at
  // exactly 22:00 and id 5 at exactly 06:00 are kept, and 2 at 10:30 falls outside.
  EXPECT_EQ(Ids(Flt.GetSqlWhere()), "1,3,4,5,7,8");
  t->SetValueText(0, QStringLiteral("с 10:00 до 11:00"));
  EXPECT_EQ(Ids(Flt.GetSqlWhere()), "2");
}

TEST_F(FltTest, LastDaysAndRelativeDates) {
  TDBFlt flt;
  auto* last = dynamic_cast<TFltLast*>(CreateFltField(QStringLiteral("TFltLast"), &flt, nullptr, QStringLiteral("d"),
                                                      QStringLiteral("t"), QStringLiteral("L"), QStringLiteral("FltL"), 0));
  ASSERT_NE(last, nullptr);
  last->SetValueText(0, QStringLiteral("10"));
  // Ten days back from today take in today and the day five days ago. The row two days ahead stays
  // out, so the range ends with today.
  EXPECT_EQ(Ids(flt.GetSqlWhere(), QStringLiteral("flt_days")), "1,2");
  last->SetValueText(0, QStringLiteral("-3"));
  // A negative number looks forward: -3 keeps today and the row two days ahead and drops the one
  // from five days ago.
  EXPECT_EQ(Ids(flt.GetSqlWhere(), QStringLiteral("flt_days")), "1,4");
  last->SetIsOn(false);
  auto* rel = dynamic_cast<TFltDateListSimple*>(CreateFltField(QStringLiteral("TFltDateListSimple"), &flt, nullptr,
                                                               QStringLiteral("d"), QStringLiteral("t"),
                                                               QStringLiteral("R"), QStringLiteral("FltR"), 9));
  ASSERT_NE(rel, nullptr);
  rel->SetValueText(0, QStringLiteral("Текущая дата"));
  EXPECT_EQ(Ids(flt.GetSqlWhere(), QStringLiteral("flt_days")), "1");
}

// Conditions that come from outside the fields may contain OR. They have to be wrapped before
// being joined by AND, or they would let in rows that other conditions exclude.
TEST_F(FltTest, OutsideConditionsStayInsideTheirParentheses) {
  auto* name = Add<TFltString>("TFltString", QStringLiteral("name"));
  name->SetValueText(0, QStringLiteral("иван"));
  auto* num = Add<TFltInteger>("TFltInteger", QStringLiteral("num"));
  num->FixSQL = QStringLiteral("t.id=1 OR t.id=7");  // off, yet it restricts
  bool saved = false;
  Flt.OnSaveLastConfig = [&](QObject*) { saved = true; };
  Flt.OnSqlValue = [](TDBFlt*, QString& v) { v = QStringLiteral("t.id=2 OR t.id=1"); };
  // The name allows ids 1 and 2, the fixed condition 1 and 7, the filter's hook 2 and 1; what they
  // share is 1. The hook's text is therefore added to the fields' conditions and does not replace
  // them.
  EXPECT_EQ(Ids(Flt.GetSqlWhere()), "1");
  EXPECT_TRUE(saved);
  // The field's own hook: replacing with nothing removes the condition; appending extends it.
  name->OnSqlValue = [](TFltField*, const QString& col, QString& v, TReplaceSql& r) {
    v = QStringLiteral(" OR ") + col + QStringLiteral("='ab'");
    // rsAppend puts the text straight after the field's own condition, so it must bring its own
    // OR. The name then keeps 1 and 2, and the added alternative brings in 7, whose name is ab.
    r = rsAppend;
  };
  // Both restrictions from above have to go first, as either of them would hide part of the result
  // of the appended text.
  num->FixSQL.clear();
  Flt.OnSqlValue = nullptr;
  EXPECT_EQ(Ids(Flt.GetSqlWhere()), "1,2,7");
  name->OnSqlValue = [](TFltField*, const QString&, QString& v, TReplaceSql& r) {
    v.clear();
    r = rsReplace;
  };
  // Nothing else restricts by now, so dropping the name's condition leaves the whole text empty.
  EXPECT_EQ(S(Flt.GetSqlWhere()), "");
}

TEST_F(FltTest, EmptyFilterCaptionClearAndSearch) {
  bool saved = false;
  Flt.OnSaveLastConfig = [&](QObject*) { saved = true; };
  EXPECT_EQ(S(Flt.GetSqlWhere()), "");
  // Building the WHERE text fires the save hook even when the filter has no fields at all.
  EXPECT_TRUE(saved);
  auto* place = Add<TFltString>("TFltString", QStringLiteral("Place"));
  place->Title = QStringLiteral("Рабочее место");
  auto* doc = Add<TFltString>("TFltString", QStringLiteral("NumDoc"));
  doc->Title = QStringLiteral("№ док-та");
  auto* other = CreateFltField(QStringLiteral("TFltString"), &Flt, nullptr, QStringLiteral("Place"),
                               QStringLiteral("x"), QStringLiteral("Другое"), QStringLiteral("FltOther"), 0);
  place->SetValueText(0, QStringLiteral("3"));
  doc->SetValueText(0, QStringLiteral("12"));
  // Fields that are on appear as title, colon and value, parted by a semicolon without a space.
  // The third field is off and does not show.
  EXPECT_EQ(S(Flt.GetCaptionText()), "Рабочее место: 3;№ док-та: 12");
  // The last argument of CreateFltField is the position: made third with 0, this field still comes
  // first.
  EXPECT_EQ(other->GetIndex(), 0);

  // Lookups by prefix and column ignore case, and the prefix tells apart the two fields that share
  // the column Place.
  EXPECT_EQ(Flt.FindFieldByColumn(QStringLiteral("T"), QStringLiteral("place")), place);
  EXPECT_EQ(Flt.FindFieldByColumn(QStringLiteral("x"), QStringLiteral("Place")), other);
  EXPECT_EQ(Flt.FindFieldByQualifiedName(QStringLiteral("x.Place")), other);
  // The same prefix and column were found above, so it is the kind that makes this lookup fail.
  EXPECT_EQ(Flt.FindFieldByColumnKind(QStringLiteral("x"), QStringLiteral("Place"), 4), nullptr);
  EXPECT_EQ(Flt.FindFieldByName(QStringLiteral("fltother"), QStringLiteral("tfltstring")), other);
  delete other;  // the cache must not keep it
  EXPECT_EQ(Flt.FindFieldByColumn(QStringLiteral("x"), QStringLiteral("Place")), nullptr);
  // FieldByColumn throws where FindFieldByColumn returns null. The message names the column and
  // the filter's title, and its two spaces are part of the expected text.
  try {
    Flt.Title = QStringLiteral("Фильтр");
    Flt.FieldByColumn(QStringLiteral("x"), QStringLiteral("Place"));
    ADD_FAILURE();
  } catch (const EFltError& e) {
    EXPECT_EQ(S(e.Message()), "Поле x.Place  в фильтре Фильтр не найдено.");
  }

  place->SetUsrEdit(false);
  EXPECT_FALSE(place->CanRestore());  // no longer restored from saved configurations
  doc->UsrReadOnly = true;
  // ClearFields(false) spares a field the user may not edit, here place; true clears it as well. A
  // field with UsrReadOnly, here doc, keeps its value in both cases.
  Flt.ClearFields(false);
  EXPECT_TRUE(place->GetIsOn());
  EXPECT_TRUE(doc->GetIsOn());
  Flt.ClearFields(true);
  EXPECT_FALSE(place->GetIsOn());
  EXPECT_TRUE(doc->GetIsOn());
}

// Saves the states, reads them into a second filter with the same fields, then reads damaged lines
// to show what is reported and how far the walk gets.
TEST_F(FltTest, StateLinesRoundTrip) {
  auto* date = Add<TFltDate>("TFltDate", QStringLiteral("d"), QStringLiteral("FltDateReg"));
  date->SetMinValue(Dmy(1, 1, 2005).Value());
  date->SetMaxValue(Dmy(31, 1, 2005).Value());
  date->SetValueOn(0, true);
  auto* name = Add<TFltString>("TFltString", QStringLiteral("name"));
  name->SetValueText(0, QStringLiteral("иван,*ров"));
  name->SetInverted(true);
  auto* num = Add<TFltReal>("TFltReal", QStringLiteral("amount"));
  num->SetValueText(1, QStringLiteral("1,5"));
  auto* tm = Add<TFltTime>("TFltTime", QStringLiteral("d"));
  tm->SetValueText(2, QStringLiteral("12:30"));
  QStringList lines;
  ASSERT_TRUE(Flt.SaveFieldStates(&lines));
  // A line is field name, class and key, parted by points. Values are written in fixed forms: a
  // typed 1,5 is saved as 1.5 and 12:30 as 12:30:00.
  EXPECT_TRUE(lines.contains(QStringLiteral("FltDateReg.TFltDate.LeftValue=01.01.2005")));
  EXPECT_TRUE(lines.contains(QStringLiteral("FltDateReg.TFltDate.RightValue=31.01.2005")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Fltname.TFltString.Options=UpperCase,LeftSubstring")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Fltamount.TFltReal.LeftValue=1.5")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Fltd.TFltTime.RightValue=12:30:00")));

  // Names and classes must match the saved ones, because the lines are keyed by them. The titles
  // are left empty and play no part in finding a field.
  TDBFlt copy;
  CreateFltField(QStringLiteral("TFltDate"), &copy, nullptr, QStringLiteral("d"), QStringLiteral("t"), {},
                 QStringLiteral("FltDateReg"), 9);
  CreateFltField(QStringLiteral("TFltString"), &copy, nullptr, QStringLiteral("name"), QStringLiteral("t"), {},
                 QStringLiteral("Fltname"), 9);
  CreateFltField(QStringLiteral("TFltReal"), &copy, nullptr, QStringLiteral("amount"), QStringLiteral("t"), {},
                 QStringLiteral("Fltamount"), 9);
  CreateFltField(QStringLiteral("TFltTime"), &copy, nullptr, QStringLiteral("d"), QStringLiteral("t"), {},
                 QStringLiteral("Fltd"), 9);
  QStringList errors, partial;
  EXPECT_TRUE(copy.RestoreFieldStates(&lines, &errors, QString(), &partial));
  EXPECT_TRUE(errors.isEmpty());
  EXPECT_TRUE(partial.isEmpty());
  // Comparing the WHERE shows that values, on states and inversion came back; comparing the lines
  // saved again also covers keys that do not reach the SQL.
  EXPECT_EQ(S(copy.GetSqlWhere()), S(Flt.GetSqlWhere()));
  QStringList again;
  copy.SaveFieldStates(&again);
  EXPECT_EQ(again, lines);

  // A missing key is partial; a malformed one is an error that ends the walk.
  TDBFlt broken;
  // The positions 0 and 1 matter: the date is restored first, so its error is met before the
  // string field is reached.
  auto* d2 = CreateFltField(QStringLiteral("TFltDate"), &broken, nullptr, QStringLiteral("d"), QStringLiteral("t"),
                            QStringLiteral("Дата"), QStringLiteral("FltDateReg"), 0);
  auto* s2 = CreateFltField(QStringLiteral("TFltString"), &broken, nullptr, QStringLiteral("name"), QStringLiteral("t"),
                            QStringLiteral("Имя"), QStringLiteral("Fltname"), 1);
  QStringList damaged = lines.filter(QStringLiteral("TFltString"));
  damaged.removeAll(QStringLiteral("Fltname.TFltString.Zoomed=0"));
  // The first added line holds a bound flag that cannot be read; the second belongs to a field
  // this filter does not have.
  damaged << QStringLiteral("FltDateReg.TFltDate.LeftBound=x") << QStringLiteral("Gone.TFltDate.LeftBound=1");
  errors.clear();
  partial.clear();
  EXPECT_FALSE(broken.RestoreFieldStates(&damaged, &errors, QString(), &partial));
  EXPECT_EQ(errors, QStringList{QStringLiteral("Дата")});
  // The string field lacks its Zoomed line, yet it is not reported here, because the walk stopped
  // at the date.
  EXPECT_TRUE(partial.isEmpty());
  EXPECT_FALSE(s2->GetIsOn());  // the walk ended before it
  // Takes off the two added lines, so the missing key is the one defect left. The field is then
  // listed as partial but still restored and switched on.
  damaged.removeLast();
  damaged.removeLast();
  errors.clear();
  EXPECT_TRUE(broken.RestoreFieldStates(&damaged, &errors, QString(), &partial));
  EXPECT_EQ(partial, QStringList{QStringLiteral("Имя")});
  EXPECT_TRUE(s2->GetIsOn());
  // No lines are left for the date: it stays off and counts neither as an error nor as partial.
  EXPECT_FALSE(d2->GetIsOn());
}

// A field made by its class name, without a prefix and titled as the caption shows it.
TFltField* Make(TDBFlt& Flt, const char* Class, const char* Column, const char* Title = "Цена",
                TFltField* Parent = nullptr) {
  // The empty prefix leaves the column unqualified in the SQL, so the same helper serves fields
  // over different tables.
  TFltField* f = CreateFltField(QString::fromLatin1(Class), &Flt, Parent, QString::fromLatin1(Column), QString(),
                                QString::fromUtf8(Title), QStringLiteral("Flt") + QString::fromLatin1(Column), 1000);
  EXPECT_NE(f, nullptr) << Class;
  return f;
}

// The state lines of Flt read into a filter of the same fields: nothing fails or is partial,
// the WHERE and the lines are the same again.
void ExpectRoundTrip(TDBFlt& Flt, const std::function<void(TDBFlt&)>& MakeFields) {
  QStringList lines, errors, partial, again;
  ASSERT_TRUE(Flt.SaveFieldStates(&lines));
  TDBFlt copy;
  // MakeFields has to create the same classes and names in the same order as in Flt, or the lines
  // saved again would differ.
  MakeFields(copy);
  EXPECT_TRUE(copy.RestoreFieldStates(&lines, &errors, QString(), &partial));
  EXPECT_TRUE(errors.isEmpty()) << S(errors.join(QLatin1Char(',')));
  EXPECT_TRUE(partial.isEmpty()) << S(partial.join(QLatin1Char(',')));
  EXPECT_EQ(S(copy.GetSqlWhere()), S(Flt.GetSqlWhere()));
  copy.SaveFieldStates(&again);
  EXPECT_EQ(again, lines);
}

// Round 4 keeps four decimals: 1,0049 must not become 1.005, in the WHERE or in the saved state.
TEST_F(FltTest, RealBoundsKeepEveryDigit) {
  Db->Exec(QStringLiteral("DROP TABLE IF EXISTS flt_r; CREATE TABLE flt_r (id INT, price DOUBLE PRECISION);"
                          "INSERT INTO flt_r VALUES (1, 1.0049), (2, 1.005), (3, 1.00493), (4, 1.5), (5, 0.00001);"));
  // With Round 4 the value 1.00493 rounds to 1.0049 and is found, while 1.005 is not. The mask
  // changes neither caption nor state. The caption shows a comma without padding zeros, 1,5 and
  // not 1,50, and the state a point; 0.00001 must be written out, not in exponent form.
  struct Row {
    const char* Class;
    const char* Text;
    int Round;
    const char* Mask;
    const char* Ids;
    const char* Caption;
    const char* Line;  // the state line of the lower bound
  } rows[] = {
      {"TFltRealSimple", "1,0049", 4, "", "1,3", "Цена: 1,0049", "LeftValue=1.0049"},
      {"TFltRealSimple", "1,0049", 4, "0.0000", "1,3", "Цена: 1,0049", "LeftValue=1.0049"},
      {"TFltReal", "от 1,0049", 4, "", "1,2,3,4", "Цена: от 1,0049", "LeftValue=1.0049"},
      {"TFltRealSimple", "1,5", 2, "", "4", "Цена: 1,5", "LeftValue=1.5"},
      {"TFltRealSimple", "0,00001", 5, "", "5", "Цена: 0,00001", "LeftValue=0.00001"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.Class) + " " + r.Text + " " + r.Mask);
    // The filter under test and its copy get Round and SQLFormat from the same lambda, so a
    // difference after the round trip comes from the saved lines.
    auto make = [&](TDBFlt& Flt) {
      auto* f = dynamic_cast<TCustomFltReal*>(Make(Flt, r.Class, "price"));
      f->Round = r.Round;
      f->SQLFormat = QString::fromLatin1(r.Mask);
      return f;
    };
    TDBFlt flt;
    make(flt)->SetValueText(0, QString::fromUtf8(r.Text));
    EXPECT_EQ(Ids(flt.GetSqlWhere(), QStringLiteral("flt_r")), r.Ids) << S(flt.GetSqlWhere());
    EXPECT_EQ(S(flt.GetCaptionText()), r.Caption);
    QStringList lines;
    flt.SaveFieldStates(&lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("Fltprice.") + QString::fromLatin1(r.Class) + QLatin1Char('.') +
                               QString::fromLatin1(r.Line)))
        << S(lines.join(QLatin1Char(' ')));
    ExpectRoundTrip(flt, [&](TDBFlt& copy) { make(copy); });
  }
}

// A fixed condition restricts the list whether its field is on or off, inside a group too.
TEST_F(FltTest, GroupAddsItsChildrensFixedConditions) {
  // The conditions of group, child and inner child are joined by AND. In the third row the child
  // allows 1, 2 and 7, the group removes 7 and the inner child 2, which leaves 1. Without
  // parentheses AND would bind before OR, and those three texts in that order would keep 1, 2 and
  // 7.
  struct Row {
    const char* GroupFix;
    const char* ChildFix;
    const char* InnerFix;  // of a child of a group inside the group
    const char* Ids;
  } rows[] = {
      {"", "t.id<3 OR t.id=7", "", "1,2,7"},
      {"", "t.id<3 OR t.id=7", "t.id<>2", "1,7"},
      {"t.id<>7", "t.id<3 OR t.id=7", "t.id<>2", "1"},
      {"t.id>6", "", "", "7,8"},
      {"", "", "", "1,2,3,4,5,6,7,8"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.GroupFix) + " | " + r.ChildFix + " | " + r.InnerFix);
    TDBFlt flt;
    TFltField* group = Make(flt, "TFltLook", "grp", "Группа");
    group->FixSQL = QString::fromLatin1(r.GroupFix);
    Make(flt, "TFltString", "name", "Имя", group)->FixSQL = QString::fromLatin1(r.ChildFix);
    TFltField* inner = Make(flt, "TFltLook", "inner", "Вложенная", group);
    Make(flt, "TFltInteger", "num", "Число", inner)->FixSQL = QString::fromLatin1(r.InnerFix);
    // No field is switched on, so the filter counts as inactive, although its WHERE text may
    // restrict.
    EXPECT_FALSE(flt.IsActive());
    EXPECT_EQ(Ids(flt.GetSqlWhere()), r.Ids) << S(flt.GetSqlWhere());
  }
}

// The day before the zero date: "the next day" is 30.12.1899, a bound, never NULL.
TEST_F(FltTest, DateBoundsAroundTheZeroDate) {
  Db->Exec(QStringLiteral("DROP TABLE IF EXISTS flt_old; CREATE TABLE flt_old (id INT, d TIMESTAMP(3));"
                          "INSERT INTO flt_old VALUES (1, '1899-12-29 10:00'), (2, '1899-12-30 00:00'),"
                          " (3, '1899-12-28 23:00'), (4, '1899-12-30 08:00');"));
  const double dec29 = Dmy(29, 12, 1899).Value();
  // Noon of the same day, for showing that a time within a bound does not move the day it stands
  // for.
  const double dec29noon = TDateTime::Combine(Dmy(29, 12, 1899), TDateTime::EncodeTime(12, 0, 0, 0)).Value();
  // The noon rows expect the same ids as the plain day. Were the time kept, one day later would be
  // noon of December 30, and ids 2 and 4 would come in. The row with IncBounds off starts at
  // December 30 itself and keeps exactly those two.
  struct Row {
    const char* Class;
    double Lo, Hi;
    bool LoOn, HiOn, WithTime, IncBounds;
    const char* Ids;
  } rows[] = {
      {"TFltDateBounds", dec29, dec29, true, true, true, true, "1,3"},
      {"TFltDateSimple", dec29, dec29, true, true, true, true, "1"},
      {"TFltDate", dec29, dec29, false, true, true, true, "1,3"},
      {"TFltDate", dec29, dec29, true, false, true, false, "2,4"},
      {"TFltDate", dec29, dec29, true, true, false, true, "1"},
      {"TFltDateBounds", dec29noon, dec29noon, true, true, false, true, "1,3"},
      {"TFltDateBounds", dec29noon, dec29noon, true, true, true, true, "1,3"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.Class) + " " + r.Ids);
    TDBFlt flt;
    auto* f = dynamic_cast<TCustomFltDate*>(CreateFltField(QString::fromLatin1(r.Class), &flt, nullptr,
                                                           QStringLiteral("d"), QStringLiteral("t"),
                                                           QStringLiteral("D"), QStringLiteral("FltD"), 0));
    ASSERT_NE(f, nullptr);
    f->WithTime = r.WithTime;
    f->IncBounds = r.IncBounds;
    f->SetMinValue(r.Lo);
    f->SetMaxValue(r.Hi);
    // Everything is switched off first so that the flags of the row alone decide which bounds
    // apply.
    f->SetValueOn(0, false);
    // Kinds with one cell are switched through cell 0; ranges have their lower bound in cell 1 and
    // the upper in cell 2.
    if (r.LoOn) f->SetValueOn(f->GetValueCount() == 1 ? 0 : 1, true);
    if (r.HiOn && f->GetValueCount() > 1) f->SetValueOn(2, true);
    EXPECT_FALSE(flt.GetSqlWhere().contains(QStringLiteral("NULL"))) << S(flt.GetSqlWhere());
    EXPECT_EQ(Ids(flt.GetSqlWhere(), QStringLiteral("flt_old")), r.Ids) << S(flt.GetSqlWhere());
  }
}

// 64-bit keys: a bound above 2^31 is saved and read back; one a double cannot hold is refused.
TEST_F(FltTest, IntegerBoundsBeyond32Bits) {
  // The keys lie outside the 32-bit range on both sides, and 2999999999 and 3000000000 differ by
  // one, so a bound that lost precision or wrapped would pick other rows.
  Db->Exec(QStringLiteral("DROP TABLE IF EXISTS flt_big; CREATE TABLE flt_big (id INT, k BIGINT);"
                          "INSERT INTO flt_big VALUES (1, 2999999999), (2, 3000000000), (3, 5000000000),"
                          " (4, -3000000000);"));
  struct Row {
    const char* Class;
    const char* Text;
    const char* Ids;
  } rows[] = {
      {"TFltInteger", "от 3000000000", "2,3"},
      {"TFltInteger", "от -3000000000 до 2999999999", "1,4"},
      {"TFltIntSimple", "5000000000", "3"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.Class) + " " + r.Text);
    TDBFlt flt;
    Make(flt, r.Class, "k")->SetValueText(0, QString::fromUtf8(r.Text));
    EXPECT_EQ(Ids(flt.GetSqlWhere(), QStringLiteral("flt_big")), r.Ids) << S(flt.GetSqlWhere());
    ExpectRoundTrip(flt, [&](TDBFlt& copy) { Make(copy, r.Class, "k"); });
  }
  TDBFlt flt;
  auto* f = dynamic_cast<TFltNumeric*>(Make(flt, "TFltIntSimple", "k"));
  f->SetValueText(0, QStringLiteral("5000000000"));
  QString shown;
  AmbHooks::ShowMessage = [&](const QString& m) { shown = m; };
  // This is 2^53 + 1, the first whole number a double cannot hold; it would turn into its
  // neighbour ending in 992. It is refused with a message, and the earlier bound stays.
  f->SetValueText(0, QStringLiteral("9007199254740993"));
  EXPECT_EQ(S(shown), "Неверное число");
  EXPECT_EQ(f->MinValue(), 5000000000.0);
}

// Every kind of the registry, switched on (and inverted where it may be) with values of its own,
// comes back from its state lines with the same lines and the same condition.
TEST_F(FltTest, StateLinesOfEveryKindRoundTrip) {
  // The column is num for every kind, whatever its type, because the conditions are compared here
  // as text and never run. The texts aim at what is easily lost in saving: numbers past 32 bits,
  // small fractions, quotes, commas and Cyrillic letters.
  struct Row {
    const char* Class;
    const char* Text;  // typed into the main cell; empty: only switched on
  } rows[] = {
      {"TFltDate", ""},         {"TFltDateSimple", ""},  {"TFltBits", ""},
      {"TFltReal", "от 0,1 до 1234,56789"},             {"TFltRealSimple", "-0,000123"},
      {"TFltInteger", "от -9000000000 до 9000000000"},  {"TFltIntSimple", "4294967296"},
      {"TFltString", "\"Ромашка\",*ёж"},                {"TFltBoolean", ""},
      {"TFltLook", ""},        {"TFltSelectValue", ""},
      {"TFltTime", "с 22:15 до 06:00"},                 {"TFltTimeSimple", "12:30"},
      {"TFltPeriod", ""},       {"TFltPeriodSimple", ""}, {"TFltExist", ""},
      {"TFltLast", "10"},      {"TFltDateList", ""},
      {"TFltDateListSimple", ""},
  };
  // A reference field reads its lines back only with its reference: tested beside its kind.
  std::set<QString> tested{QStringLiteral("TFltSelect"), QStringLiteral("TFltSpr")};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Class);
    tested.insert(QString::fromLatin1(r.Class));
    TDBFlt flt;
    TFltField* f = Make(flt, r.Class, "num");
    if (*r.Text) f->SetValueText(0, QString::fromUtf8(r.Text));
    else f->SetIsOn(true);
    if (f->CanInvert) f->SetInverted(true);
    ExpectRoundTrip(flt, [&](TDBFlt& copy) { Make(copy, r.Class, "num"); });
  }
  // Guards the table itself: a kind added to the registry without a row above, or an entry in the
  // starting set, fails here by name.
  for (const TFltRegItem& item : FltRegList().Items()) EXPECT_TRUE(tested.count(item.ClassName)) << S(item.ClassName);
}

// The identifier may change while the window is hidden, but not while it is shown.
TEST_F(FltTest, IdentOfAnActiveFilterStays) {
  QWidget window;
  auto* flt = new TDBFlt(&window);
  flt->SetIdent(QStringLiteral("A"));
  flt->ConfigApplied = true;
  flt->ConfigIndex = 2;
  window.show();
  QString shown;
  AmbHooks::ShowMessage = [&](const QString& m) { shown = m; };
  flt->SetIdent(QStringLiteral("B"));
  AmbHooks::ShowMessage = nullptr;
  EXPECT_EQ(S(flt->Ident()), "A");
  EXPECT_EQ(S(shown), "Изменять \"Ident\" у активного фильтра запрещено");
  window.hide();
  flt->SetIdent(QStringLiteral("B"));
  EXPECT_EQ(S(flt->Ident()), "B");
  // An accepted change also drops the link to the configuration applied under the old identifier:
  // the index goes from 2 back to -1.
  EXPECT_FALSE(flt->ConfigApplied);
  EXPECT_EQ(flt->ConfigIndex, -1);
}

}  // namespace
