/*
 * Runs grouped reports of TQGroups against a PostgreSQL test database and compares the result row
 * by row, then checks the parts that need no database: column lines, layouts, streams and layout
 * dialogs. In the database tests a script first fills the temporary table tmp_base, the builder
 * adds its own statements to that script, the script runs, and the open result is read back as
 * text. Temporary tables live as long as their connection, so filling, building and reading have
 * to share one, and each fill starts by dropping what the previous one left. Expected rows carry
 * tmp_id, tmp_type (0 detail, 1 subtotal, 2 total) and tmp_level in front of the shown columns,
 * which pins order and kind as well as values.
 */
#include "GroupReport.h"

#include "AmbDatabase.h"
#include "AmbHooks.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "AmbEditCustom.h"
#include "FormString.h"
#include "GuiTest.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TestDatabase.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// One row for tmp_base. It holds bare pointers, so text taken from a std::string must outlive the
// FillSql call that reads it. Amount is SQL number text and goes into the statement unquoted.
struct TBaseRow {
  const char* Region;  // nullptr = NULL
  const char* City;
  int Qty;
  const char* Amount;
};

// Fills the base table tmp_base on the report's connection, as a report window does.
QStringList FillSql(const std::vector<TBaseRow>& Rows, const QString& ExtraCond = QString()) {
  // The DROP lets one test fill the table several times on the same connection; without it the
  // second CREATE would fail.
  QStringList sql{QStringLiteral("DROP TABLE IF EXISTS pg_temp.tmp_base;"),
                  QStringLiteral("CREATE TEMP TABLE tmp_base(region VARCHAR(40), city VARCHAR(120), qty INT, "
                                 "amount NUMERIC(19,4), dt DATE);")};
  // The date is derived from the quantity: Qty 3 gives 2024-01-01 + 3 = 2024-01-04, so rows of
  // equal quantity share a date. All values go into one arg() call, which replaces the markers in
  // a single pass; a text that itself contains %1 is not expanded again.
  for (const TBaseRow& r : Rows)
    sql << QStringLiteral("INSERT INTO tmp_base(region, city, qty, amount, dt) VALUES (%1, %2, %3, %4, DATE '2024-01-01' + %3);")
               .arg(r.Region ? SqlStrLiteral(U(r.Region)) : QStringLiteral("NULL"),
                    r.City ? SqlStrLiteral(U(r.City)) : QStringLiteral("NULL"), SqlIntLiteral(r.Qty), QLatin1String(r.Amount));
  // Removes the rows the condition rejects. A row for which the condition is NULL stays, because
  // NOT NULL is still NULL and DELETE needs true; conditions on nullable columns should therefore
  // say what they want for NULL.
  if (!ExtraCond.isEmpty()) sql << QStringLiteral("DELETE FROM tmp_base WHERE NOT (") + ExtraCond + QStringLiteral(");");
  return sql;
}

// The shared data set. Архангельск sums to 3 and 150, Мурманск to 3 and 10, Сочи to 4 and 20 with
// a zero row among its own, and Краснодар has nothing but zeros, which makes it the group that
// disappears unless empty groups are asked for. The totals are 10 and 180.
const std::vector<TBaseRow> kRows = {
    {"Север", "Архангельск", 1, "100"}, {"Север", "Архангельск", 2, "50"}, {"Север", "Мурманск", 3, "10"},
    {"Юг", "Сочи", 4, "20"},            {"Юг", "Сочи", 0, "0"},            {"Юг", "Краснодар", 0, "0"},
};

// Prints NULL as "-", which keeps it apart from an empty text, and float values with two decimals,
// so a summed integer quantity reads "3.00". Rounding here hides a third decimal; a test that
// cares about it has to read the field itself.
QString Cell(const TField* f) {
  if (!f || f->IsNull()) return QStringLiteral("-");
  if (IsFloatFieldType(f->DataType())) return QString::number(f->AsFloat(), 'f', 2);
  return f->AsString();
}

// Gives each test the current database, a log of the statements started during the test, and the
// script as it stood after the last build.
class GroupReportTest : public ::testing::Test {
protected:
  void SetUp() override {
    Db = amb::test::OpenCurrentOnTest();
    // The hook is global and captures this fixture, so TearDown has to clear it before the object
    // goes away; a statement started later would otherwise write into a destroyed list.
    AmbHooks::MonitorStatementStart = [this](TAmbQuery* q) { Statements << q->SQL().Text(); };
  }
  void TearDown() override {
    AmbHooks::MonitorStatementStart = nullptr;
    FreeCurrentDatabase();
  }

  // Loads both column lists from text lines. "#base b" names the temporary table tmp_base under
  // the alias b, which is why the field expressions in the tests start with "b.".
  void Setup(TQGroups& G, const QStringList& GrpLines, const QStringList& SumLines) {
    G.BaseTable = QStringLiteral("#base b");
    G.GrpFields().LoadFromStrings(GrpLines);
    G.SumFields().LoadFromStrings(SumLines);
  }

  // Runs the report as a report window does; one line per result row: tmp_id, tmp_type,
  // tmp_level, then every shown column ("-" for NULL).
  QStringList Run(TQGroups& G, TAmbQuery& Q, const QStringList& Fill) {
    // The fill goes in before BuildQuery because the report's statements read tmp_base, which does
    // not exist until the fill has run.
    Q.SQL().Assign(Fill);
    G.BuildQuery(Q);
    // Copied before the run, so that a test can still look for GO lines in the whole script
    // afterwards.
    Script = Q.SQL().Lines();
    // Leaves Q open on the final result, which FormatFields and the reading loop below both need.
    RunQueryScript(&Q, true);
    G.FormatFields(Q);
    QStringList rows;
    for (Q.First(); !Q.Eof(); Q.Next()) {
      QStringList cells;
      for (int i = 0; i < Q.FieldCount(); ++i) {
        const QString name = Q.Fields(i)->FieldName();
        // This column is internal to the builder and is kept out of the expected rows. Skipping it
        // by name leaves the order of the other cells as the query returned them.
        if (name == QLatin1String("tmp_min")) continue;
        cells << Cell(Q.Fields(i));
      }
      // tmp_id, tmp_level, tmp_type come first in the result: reorder to id|type|level.
      cells.swapItemsAt(1, 2);
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }

  // to_regclass returns NULL for an unknown name instead of raising an error, so a missing table
  // reads as false. The answer holds for this connection's temporary schema, the one the report
  // worked in.
  bool WorkTableExists() {
    TAmbQuery q;
    q.SQL().Assign({QStringLiteral("SELECT to_regclass('pg_temp.tmp_tmpgrpsel') IS NOT NULL AS e")});
    q.Open();
    return q.FieldByName(QStringLiteral("e"))->AsBoolean();
  }

  TAmbDatabase* Db = nullptr;
  QStringList Statements;
  QStringList Script;
};

// The first line is the outermost grouping. Subtotal levels count from the inside outwards and the
// innermost grouping has none: here region is level 1, while with a third grouping below the city,
// city becomes level 1 and region level 2.
const QStringList kGrpRegionCity = {U("Регион;b.region;Region"), U("Город;b.city;City")};
const QStringList kSums = {U("Кол-во;b.qty;Qty"), U("Сумма;b.amount;Amount")};

// One variant of the report. The cases below fill it by position, so a field inserted in the
// middle shifts the row of flags, and since they are all bool the compiler would not object.
struct TCase {
  const char* Name;
  QStringList Grp;
  QStringList Sum;
  // Keeps groups whose sums are all zero. They count as detail rows again: with Краснодар shown,
  // Юг has two rows and gets a subtotal it otherwise lacks.
  bool DisplayNulls = false;
  // Blanks a name that repeats the one in the detail row above, so Мурманск shows "-" under Север.
  bool ClearSame = true;
  // Governs the grand total alone; subtotal rows stay when it is off.
  bool ShowSums = true;
  bool IsGo = false;
  // A field listed here also keeps its name in each detail row, since there is no subtotal row to
  // carry it.
  QStringList SelectOnly;  // grouping field names without subtotal rows
  QStringList Expected;
};

TEST_F(GroupReportTest, GroupsSubtotalsAndTotalsRowByRow) {
  // Ids leave room for subtotals: the step is the number of groupings plus one, here 3, so details
  // get 1, 4 and 7. A subtotal takes the id of its group's last detail plus its level, 4 + 1 = 5
  // for Север. Юг has a single detail row and gets no subtotal. The total takes the highest id so
  // far plus the step, 7 + 3 = 10.
  const QStringList twoLevels = {
      U("1|0|0|Север|Архангельск|3.00|150.00"), U("4|0|0|-|Мурманск|3.00|10.00"), U("5|1|1|Север|-|6.00|160.00"),
      U("7|0|0|Юг|Сочи|4.00|20.00"), U("10|2|-|-|-|10.00|180.00")};
  // The ids follow from the number of groupings and the rows kept. With empty groups shown the
  // last subtotal is 11, so the total is 11 + 3 = 14. In the three-level case the step is 4 and
  // the region subtotal after detail 9 is 9 + 2 = 11, although level 1 is switched off. Without
  // summed columns there is nothing to test for zero, so Краснодар stays and no total follows.
  const std::vector<TCase> cases = {
      {"one level: identity step 2, no subtotals",
       {U("Город;b.city;City")}, kSums, false, true, true, false, {},
       {U("1|0|0|Архангельск|3.00|150.00"), U("3|0|0|Мурманск|3.00|10.00"), U("5|0|0|Сочи|4.00|20.00"),
        U("7|2|-|-|10.00|180.00")}},
      {"two levels", kGrpRegionCity, kSums, false, true, true, false, {}, twoLevels},
      {"two levels in GO batches", kGrpRegionCity, kSums, false, true, true, true, {}, twoLevels},
      {"two levels keep repeated names",
       kGrpRegionCity, kSums, false, false, true, false, {},
       {U("1|0|0|Север|Архангельск|3.00|150.00"), U("4|0|0|Север|Мурманск|3.00|10.00"),
        U("5|1|1|Север|-|6.00|160.00"), U("7|0|0|Юг|Сочи|4.00|20.00"), U("10|2|-|-|-|10.00|180.00")}},
      {"two levels without grand total",
       kGrpRegionCity, kSums, false, true, false, false, {},
       {U("1|0|0|Север|Архангельск|3.00|150.00"), U("4|0|0|-|Мурманск|3.00|10.00"),
        U("5|1|1|Север|-|6.00|160.00"), U("7|0|0|Юг|Сочи|4.00|20.00")}},
      {"empty groups shown",
       kGrpRegionCity, kSums, true, true, true, false, {},
       {U("1|0|0|Север|Архангельск|3.00|150.00"), U("4|0|0|-|Мурманск|3.00|10.00"),
        U("5|1|1|Север|-|6.00|160.00"), U("7|0|0|Юг|Краснодар|0.00|0.00"), U("10|0|0|-|Сочи|4.00|20.00"),
        U("11|1|1|Юг|-|4.00|20.00"), U("14|2|-|-|-|10.00|180.00")}},
      {"subtotals only by the sum of one column",
       kGrpRegionCity, {U("Сумма;b.amount;Amount")}, false, true, true, false, {},
       {U("1|0|0|Север|Архангельск|150.00"), U("4|0|0|-|Мурманск|10.00"), U("5|1|1|Север|-|160.00"),
        U("7|0|0|Юг|Сочи|20.00"), U("10|2|-|-|-|180.00")}},
      {"grouping without summed columns: no totals",
       kGrpRegionCity, {}, false, true, true, false, {},
       {U("1|0|0|Север|Архангельск"), U("4|0|0|-|Мурманск"), U("5|1|1|Север|-"), U("7|0|0|Юг|Краснодар"),
        U("10|0|0|-|Сочи"), U("11|1|1|Юг|-")}},
      {"no grouping: one row of sums", {}, kSums, false, true, true, false, {}, {U("1|0|0|10.00|180.00")}},
      {"region subtotals switched off",
       kGrpRegionCity, kSums, false, true, true, false, {QStringLiteral("b.region")},
       {U("1|0|0|Север|Архангельск|3.00|150.00"), U("4|0|0|Север|Мурманск|3.00|10.00"),
        U("7|0|0|Юг|Сочи|4.00|20.00"), U("10|2|-|-|-|10.00|180.00")}},
      {"three levels, middle without subtotals",
       {U("Регион;b.region;Region"), U("Город;b.city;City"), U("Кол;b.qty;QtyG")}, {U("Сумма;b.amount;Amount")},
       false, true, true, false, {QStringLiteral("b.city")},
       // Level 1 (by city) is off; level 2 (by region) sums Север's three rows.
       {U("1|0|0|Север|Архангельск|1|100.00"), U("5|0|0|-|Архангельск|2|50.00"), U("9|0|0|-|Мурманск|3|10.00"),
        U("11|1|2|Север|-|-|160.00"), U("13|0|0|Юг|Сочи|4|20.00"), U("17|2|-|-|-|-|180.00")}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TQGroups g;
    Setup(g, c.Grp, c.Sum);
    g.DisplayNulls = c.DisplayNulls;
    g.ClearSameGroup = c.ClearSame;
    g.ShowSums = c.ShowSums;
    g.IsGo = c.IsGo;
    // Looked up by the field expression, not the title; an unknown name throws EGroupsError, so a
    // typo in a case fails loudly.
    for (const QString& name : c.SelectOnly) g.GrpFields().FieldByName(name)->SelectOnly = true;
    TAmbQuery q;
    const QStringList rows = Run(g, q, FillSql(kRows));
    // Joined into one string so that a failure prints both tables in full, line under line.
    EXPECT_EQ(rows.join(QLatin1Char('\n')).toStdString(), c.Expected.join(QLatin1Char('\n')).toStdString());
    // Batches appear from two groupings on; a report with one grouping or none has no GO line even
    // when IsGo is set.
    EXPECT_EQ(Script.contains(QStringLiteral("GO")), c.IsGo && c.Grp.size() > 1);
    EXPECT_FALSE(WorkTableExists()) << "the working table is dropped once the result is open";
  }
}

// Rates of four decimals show rounded to the working table's three: every subtotal and the
// total add up the rounded rows they show.
TEST_F(GroupReportTest, SubtotalsAddTheRoundedRowsTheyShow) {
  TQGroups g;
  Setup(g, kGrpRegionCity, {U("Ставка;b.rate;Rate")});
  TAmbQuery q;
  // Run is not used here because Cell prints two decimals and would hide the third, where the
  // rounding shows.
  q.SQL().Assign({QStringLiteral("DROP TABLE IF EXISTS pg_temp.tmp_base;"),
                  QStringLiteral("CREATE TEMP TABLE tmp_base(region VARCHAR(40), city VARCHAR(120), rate NUMERIC(12,4));"),
                  U("INSERT INTO tmp_base VALUES ('Север','Архангельск',1.0005), ('Север','Мурманск',1.0005), "
                    "('Юг','Сочи',2.0004), ('Юг','Краснодар',0.0004);")});
  g.BuildQuery(q);
  RunQueryScript(&q, true);
  QStringList rows;
  for (q.First(); !q.Eof(); q.Next())
    rows << q.FieldByName(QStringLiteral("tmp_type"))->AsString() + QLatin1Char('|') + q.FieldByName(QStringLiteral("Rate"))->AsString();
  // Each 1.0005 becomes 1.001 and the subtotal is 2.002, where rounding the exact sum 2.0010 would
  // give 2.001. For Юг, 0.0004 and 2.0004 show as 0 and 2 and add up to 2, not to 2.001. The row
  // of 0.0004 stays in the report although it shows as 0.
  const QStringList expected = {U("0|1,001"), U("0|1,001"), U("1|2,002"), U("0|0"), U("0|2"), U("1|2"), U("2|4,002")};
  EXPECT_EQ(rows, expected);
}

// A group column of a wide text type is as wide as the texts it shows, not its type; one whose
// rows are all empty is left out, so the sums stand in sight.
TEST_F(GroupReportTest, GroupColumnsAreAsWideAsTheirTextsAndEmptyOnesLeftOut) {
  TQGroups g;
  Setup(g, {U("Бюджет;b.budget;Budget"), U("Город;b.city;City")}, {U("Сумма;b.amount;Amount")});
  TAmbQuery q;
  q.SQL().Assign({QStringLiteral("DROP TABLE IF EXISTS pg_temp.tmp_base;"),
                  QStringLiteral("CREATE TEMP TABLE tmp_base(budget VARCHAR(100), city VARCHAR(120), amount NUMERIC(19,4));"),
                  U("INSERT INTO tmp_base VALUES (NULL,'Архангельск',10), (NULL,'Сочи',20);")});
  g.BuildQuery(q);
  RunQueryScript(&q, true);
  // Visibility and widths are settled here, after the query is open, since they depend on the
  // texts in the result and not on the declared column types.
  g.FormatFields(q);
  EXPECT_FALSE(q.FieldByName(QStringLiteral("Budget"))->Visible()) << "every row leaves it empty";
  const TField* city = q.FieldByName(QStringLiteral("City"));
  EXPECT_TRUE(city->Visible());
  EXPECT_GE(city->DisplayWidth(), int(U("Архангельск").size()));
  EXPECT_LE(city->DisplayWidth(), 20) << "not the 120 of its type";
}

TEST_F(GroupReportTest, ThreeLevelsDeepSubtotalsSortAfterShallowOnes) {
  // The amount's last row is zero so that the three-level groups keep their two-row shape.
  TQGroups g;
  Setup(g, {U("Регион;b.region;Region"), U("Город;b.city;City"), U("Кол;b.qty;QtyG")}, {U("Сумма;b.amount;Amount")});
  TAmbQuery q;
  const QStringList rows = Run(g, q, FillSql(kRows));
  // With three groupings the step is 4. Архангельск has details 1 and 5, so its level 1 subtotal
  // is 5 + 1 = 6; the region subtotal follows detail 9 as 9 + 2 = 11. Adding the level puts an
  // inner subtotal before the outer one when both close on the same row, and the step leaves
  // exactly enough ids between two details for it.
  const QStringList expected = {
      U("1|0|0|Север|Архангельск|1|100.00"), U("5|0|0|-|-|2|50.00"), U("6|1|1|-|Архангельск|-|150.00"),
      U("9|0|0|-|Мурманск|3|10.00"), U("11|1|2|Север|-|-|160.00"), U("13|0|0|Юг|Сочи|4|20.00"),
      U("17|2|-|-|-|-|180.00")};
  EXPECT_EQ(rows.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// Four levels over empty and case-variant names: the subtotals of every level, the names each
// detail row still shows, and a builder whose subtotals differ by level.
TEST_F(GroupReportTest, FourLevelsWithEmptyNamesSubtotalAndClearLevelByLevel) {
  // A builder that changes the subtotals of one level and leaves the others, the details and the
  // total to the base class. With four groupings level 2 is the city, so its 10.00 becomes 1000.00
  // and its 33.00 becomes 3300.00, while region A still shows 58.00 and the total 79.00.
  struct TLevelSql : TGroupsSql {
    using TGroupsSql::TGroupsSql;
    QString SubtotalValues(int Level) override {
      return Level == 2 ? QStringLiteral("SUM(") + TQGroups::AliasSql(QStringLiteral("Amount")) + QStringLiteral(")*100")
                        : TGroupsSql::SubtotalValues(Level);
    }
  };
  // Mixes what can split a group wrongly: X and x, A and a, Y and y, a NULL city under two regions
  // and a NULL region. The two rows of A without a city share quantity 2 but fall on either side
  // of 5, so the last grouping separates them.
  const std::vector<TBaseRow> rows = {
      {"A", "X", 1, "10"},     {"A", "X", 1, "20"},     {"A", "x", 2, "3"}, {"A", nullptr, 2, "4"}, {"A", nullptr, 2, "6"},
      {"a", "y", 3, "7"},      {"A", "Y", 3, "8"},      {nullptr, "Z", 1, "1"}, {nullptr, "Z", 1, "2"}, {"B", "X", 5, "9"},
      {"B", nullptr, 5, "9"},
  };
  // The last grouping is an SQL expression instead of a column name; the line format accepts it
  // because it contains no semicolon.
  const QStringList grp = {U("Регион;b.region;Region"), U("Город;b.city;City"), U("Кол;b.qty;QtyG"),
                           U("Размер;CASE WHEN b.amount>5 THEN 'big' ELSE 'small' END;Size")};
  struct TLevelCase {
    const char* Name;
    QStringList SelectOnly;
    bool PerLevel;
    QStringList Expected;
  };
  // A "-" among the names stands for NULL as well as for a blanked repeat: in row 11 the city is
  // NULL and the quantity 2 is a repeat. Switching a level off removes its subtotal rows and
  // brings the name back, so with the city level off rows 13 and 23 go and row 21 shows X again.
  // The ids do not move, because the step depends on the number of groupings and not on the levels
  // in use.
  const std::vector<TLevelCase> cases = {
      {"every level", {}, false,
       {U("1|0|0|-|Z|1|SMALL|3.00"), U("6|0|0|A|-|2|BIG|6.00"), U("11|0|0|-|-|-|SMALL|4.00"),
        U("12|1|1|-|-|2|-|10.00"), U("13|1|2|-|-|-|-|10.00"), U("16|0|0|-|X|1|BIG|30.00"),
        U("21|0|0|-|-|2|SMALL|3.00"), U("23|1|2|-|X|-|-|33.00"), U("26|0|0|-|Y|3|BIG|15.00"),
        U("29|1|3|A|-|-|-|58.00"), U("31|0|0|B|-|5|BIG|9.00"), U("36|0|0|-|X|5|BIG|9.00"), U("39|1|3|B|-|-|-|18.00"),
        U("44|2|-|-|-|-|-|79.00")}},
      {"city level off", {QStringLiteral("b.city")}, false,
       {U("1|0|0|-|Z|1|SMALL|3.00"), U("6|0|0|A|-|2|BIG|6.00"), U("11|0|0|-|-|-|SMALL|4.00"),
        U("12|1|1|-|-|2|-|10.00"), U("16|0|0|-|X|1|BIG|30.00"), U("21|0|0|-|X|2|SMALL|3.00"),
        U("26|0|0|-|Y|3|BIG|15.00"), U("29|1|3|A|-|-|-|58.00"), U("31|0|0|B|-|5|BIG|9.00"),
        U("36|0|0|-|X|5|BIG|9.00"), U("39|1|3|B|-|-|-|18.00"), U("44|2|-|-|-|-|-|79.00")}},
      {"deepest level off", {QStringLiteral("b.qty")}, false,
       {U("1|0|0|-|Z|1|SMALL|3.00"), U("6|0|0|A|-|2|BIG|6.00"), U("11|0|0|-|-|2|SMALL|4.00"),
        U("13|1|2|-|-|-|-|10.00"), U("16|0|0|-|X|1|BIG|30.00"), U("21|0|0|-|-|2|SMALL|3.00"),
        U("23|1|2|-|X|-|-|33.00"), U("26|0|0|-|Y|3|BIG|15.00"), U("29|1|3|A|-|-|-|58.00"),
        U("31|0|0|B|-|5|BIG|9.00"), U("36|0|0|-|X|5|BIG|9.00"), U("39|1|3|B|-|-|-|18.00"), U("44|2|-|-|-|-|-|79.00")}},
      {"values by level", {}, true,
       {U("1|0|0|-|Z|1|SMALL|3.00"), U("6|0|0|A|-|2|BIG|6.00"), U("11|0|0|-|-|-|SMALL|4.00"),
        U("12|1|1|-|-|2|-|10.00"), U("13|1|2|-|-|-|-|1000.00"), U("16|0|0|-|X|1|BIG|30.00"),
        U("21|0|0|-|-|2|SMALL|3.00"), U("23|1|2|-|X|-|-|3300.00"), U("26|0|0|-|Y|3|BIG|15.00"),
        U("29|1|3|A|-|-|-|58.00"), U("31|0|0|B|-|5|BIG|9.00"), U("36|0|0|-|X|5|BIG|9.00"), U("39|1|3|B|-|-|-|18.00"),
        U("44|2|-|-|-|-|-|79.00")}},
  };
  for (const TLevelCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TQGroups g;
    Setup(g, grp, {U("Сумма;b.amount;Amount")});
    for (const QString& name : c.SelectOnly) g.GrpFields().FieldByName(name)->SelectOnly = true;
    // The factory receives the groups object it builds for, so the builder reads that object's
    // columns and settings.
    if (c.PerLevel) g.SqlClass = [](TQGroups& owner) { return std::make_unique<TLevelSql>(owner); };
    TAmbQuery q;
    QStringList got = Run(g, q, FillSql(rows));
    // Which spelling of a group is shown does not matter to this test, so both sides are compared
    // in upper case.
    for (QString& r : got) r = r.toUpper();
    EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), c.Expected.join(QLatin1Char('\n')).toStdString());
  }
}

TEST_F(GroupReportTest, ReportBuilderSubclassChangesTotalsAndDropsSubtotalLevels) {
  struct TRoundedSql : TGroupsSql {
    using TGroupsSql::TGroupsSql;
    // Replaces the expression of the grand total. Rounded to hundreds, the details 150, 10 and 20
    // become 200, 0 and 0, so the total is 200 and not the 180 a plain sum would give.
    QString TotalSumExpr(const QString& Name) override { return QStringLiteral("SUM(ROUND(") + Name + QStringLiteral(",-2))"); }
    // Dropping a level here differs from SelectOnly: the rows go, but the repeated names stay
    // blank, so Мурманск shows "-" for its region.
    bool KeepSubtotalLevel(const TQGrouped&) override { return false; }
  };
  TQGroups g;
  Setup(g, kGrpRegionCity, {U("Сумма;b.amount;Amount")});
  g.SqlClass = [](TQGroups& owner) { return std::make_unique<TRoundedSql>(owner); };
  g.IsGo = true;
  TAmbQuery q;
  const QStringList rows = Run(g, q, FillSql(kRows));
  // The subtotal rows go after the names were cleared; the total rounds each detail row.
  EXPECT_EQ(rows, (QStringList{U("1|0|0|Север|Архангельск|150.00"), U("4|0|0|-|Мурманск|10.00"),
                               U("7|0|0|Юг|Сочи|20.00"), U("10|2|-|-|-|200.00")}));
}

TEST_F(GroupReportTest, DecoratesSubtotalAndTotalTextsAndFormatsFields) {
  TQGroups g;
  Setup(g, kGrpRegionCity, kSums);
  // An explicit width takes precedence over the one measured from the texts, which is why the city
  // ends up at 33 below.
  g.GrpFields().Items(1)->DefaultWidth = 33;
  QStringList before;
  // Collects each group text as it stands before decoration. The handlers capture locals of this
  // test, which is sound as long as g and q do not outlive it.
  g.OnBeforeGroupText = [&](TField&, QString& text, bool) { before << text; };
  int sumTexts = 0;
  g.OnSumText = [&](TField&, QString& text, bool) { ++sumTexts; text += QStringLiteral("!"); };
  TAmbQuery q;
  int callerOpens = 0;
  q.AfterOpen = [&](TDataSet&) { ++callerOpens; };
  Run(g, q, FillSql(kRows));
  // The second run uses the same groups and query on purpose: a handler that was chained again by
  // each build would be called more than twice in all.
  Run(g, q, FillSql(kRows));
  EXPECT_EQ(callerOpens, 2) << "the caller's own handler runs once per open";
  EXPECT_TRUE(g.SumFields().Items(1)->IsCurrency) << "NUMERIC(19,4) is money";
  EXPECT_FALSE(g.SumFields().Items(0)->IsCurrency);
  // The fields are fetched after the last run, so that the comparison with ResultField below is
  // made against the result that is open now.
  TField* region = q.FieldByName(QStringLiteral("Region"));
  TField* city = q.FieldByName(QStringLiteral("City"));
  TField* amount = q.FieldByName(QStringLiteral("Amount"));
  EXPECT_EQ(region, g.GrpFields().Items(0)->ResultField);
  EXPECT_EQ(region->DisplayLabel(), U("Регион"));
  EXPECT_EQ(city->DisplayWidth(), 33);
  EXPECT_EQ(amount->DataType(), ftCurrency);
  EXPECT_EQ(amount->DisplayFormat(), MoneyDisplayFormat());
  EXPECT_EQ(q.FieldByName(QStringLiteral("Qty"))->DisplayFormat(), QStringLiteral("#,##0.0#;; "));
  // The service columns stay in the result for ordering and for telling row kinds apart; they are
  // just not shown.
  for (const char* hidden : {"tmp_id", "tmp_level", "tmp_min", "tmp_type"})
    EXPECT_FALSE(q.FieldByName(QLatin1String(hidden))->Visible()) << hidden;

  QStringList shown;
  // DisplayText passes through the text handlers, whereas the stored value does not: the subtotal
  // row holds "Север" and displays "Всего по Север", and the total row holds NULL and displays
  // "ИТОГО".
  for (q.First(); !q.Eof(); q.Next()) shown << region->DisplayText() + QLatin1Char('/') + city->DisplayText();
  EXPECT_EQ(shown, (QStringList{U("Север/Архангельск"), U("/Мурманск"), U("Всего по Север/"), U("Юг/Сочи"), U("ИТОГО/")}));
  EXPECT_FALSE(before.isEmpty());
  // The last row is the grand total, so the mark added by OnSumText is checked on a total here.
  q.Last();
  EXPECT_TRUE(amount->DisplayText().endsWith(QLatin1Char('!')));
  EXPECT_GT(sumTexts, 0);
}

// Two names alike in the working column's 80 characters show alike, so they subtotal and blank
// as one group although their detail rows stay apart.
TEST_F(GroupReportTest, NamesCutToTheWorkingColumnGroupAsShown) {
  const std::string stem(80, 'x');
  const std::string first = stem + "1", second = stem + "2";
  // The base column takes 120 characters, so both 81-character names are stored whole and differ
  // until the report cuts them to 80.
  const std::vector<TBaseRow> rows = {{"R", first.c_str(), 1, "10"}, {"R", second.c_str(), 2, "20"}};
  TQGroups g;
  Setup(g, {U("Регион;b.region;Region"), U("Город;b.city;City"), U("Кол;b.qty;QtyG")}, {U("Сумма;b.amount;Amount")});
  TAmbQuery q;
  const QString cut = QString::fromStdString(stem);
  // Two details with ids 1 and 5; the second repeats the cut name and is blanked. City and region
  // both close on row 5, giving 5 + 1 = 6 and 5 + 2 = 7, and the total is 7 + 4 = 11.
  EXPECT_EQ(Run(g, q, FillSql(rows)),
            (QStringList{QStringLiteral("1|0|0|R|") + cut + QStringLiteral("|1|10.00"), QStringLiteral("5|0|0|-|-|2|20.00"),
                         QStringLiteral("6|1|1|-|") + cut + QStringLiteral("|-|30.00"), QStringLiteral("7|1|2|R|-|-|30.00"),
                         QStringLiteral("11|2|-|-|-|-|30.00")}));
}

// Two names alike in the working column with a third sorted between them (Ё weighs as Е until
// the last letter): they still subtotal as one group, though no two of their rows are adjacent.
TEST_F(GroupReportTest, NamesCutAlikeButSortedApartStillSubtotalTogether) {
  QString stem;
  stem.fill(QChar(0x0435), 80);
  // The collation compares base letters first and looks at the dots of Ё only to break a tie. The
  // last letters б, в and г therefore decide the order, which puts this name between the two
  // others, while the cut to 80 leaves it different from both.
  const QString apart = QChar(0x0451) + stem.left(79);
  const std::string first = (stem + U("б")).toStdString(), between = (apart + U("в")).toStdString(),
                    second = (stem + U("г")).toStdString();
  const std::vector<TBaseRow> rows = {
      {"R", first.c_str(), 1, "10"}, {"R", second.c_str(), 2, "20"}, {"R", between.c_str(), 3, "30"}};
  TQGroups g;
  Setup(g, {U("Регион;b.region;Region"), U("Город;b.city;City"), U("Кол;b.qty;QtyG")}, {U("Сумма;b.amount;Amount")});
  TAmbQuery q;
  // The name in between keeps the repeated one from being blanked, so it is written out again in
  // row 9. Its group has two details, 10 and 20, and gets the subtotal 30 at 9 + 1 = 10; the name
  // in between has one detail and gets none.
  EXPECT_EQ(Run(g, q, FillSql(rows)),
            (QStringList{QStringLiteral("1|0|0|R|") + stem + QStringLiteral("|1|10.00"),
                         QStringLiteral("5|0|0|-|") + apart + QStringLiteral("|3|30.00"),
                         QStringLiteral("9|0|0|-|") + stem + QStringLiteral("|2|20.00"),
                         QStringLiteral("10|1|1|-|") + stem + QStringLiteral("|-|30.00"), QStringLiteral("11|1|2|R|-|-|60.00"),
                         QStringLiteral("15|2|-|-|-|-|60.00")}));
}

TEST_F(GroupReportTest, EmptyInputGivesOnlyTheTotalRow) {
  TQGroups g;
  Setup(g, kGrpRegionCity, kSums);
  TAmbQuery q;
  // With no details the highest id counts as 0, so the total lands on the step itself, 3. Its sums
  // are NULL, not zero, because SUM over no rows is NULL.
  EXPECT_EQ(Run(g, q, FillSql({})), QStringList{QStringLiteral("3|2|-|-|-|-|-")});
  // Without groupings and sums nothing is collapsed or left out, so the zero rows count among the
  // six as well. The result still has a column to show, the one looked up below.
  TQGroups none;
  Setup(none, {}, {});
  TAmbQuery q2;
  const QStringList rows = Run(none, q2, FillSql(kRows));
  EXPECT_EQ(rows.size(), 6) << "without any column every base row stays";
  EXPECT_NE(q2.FindField(U("Пусто")), nullptr);
}

TEST_F(GroupReportTest, NullAndCaseVariantGroupValuesFormOneSortedGroup) {
  // Three spellings of Москва add up to 2 + 3 + 4 = 9, abc and ABC to 5 + 6 = 11, and the two NULL
  // rows form a group of their own with 1 + 8 = 9.
  const std::vector<TBaseRow> rows = {
      {"x", nullptr, 1, "1"},  {"x", "москва", 2, "2"}, {"x", "МОСКВА", 3, "3"}, {"x", "Москва", 4, "4"},
      {"x", "abc", 5, "5"},    {"x", "ABC", 6, "6"},    {"x", "Berlin", 7, "7"}, {"x", nullptr, 8, "8"},
      {"x", "ёлки", 9, "9"},
  };
  TQGroups g;
  Setup(g, {U("Город;b.city;City")}, {U("Сумма;b.amount;Amount")});
  TAmbQuery q;
  QStringList got = Run(g, q, FillSql(rows));
  for (QString& r : got) r = r.toUpper();
  // The spelling shown for a group is one of its own; NULL sorts first, then the database's
  // Russian collation (Cyrillic before Latin, Ё with Е).
  const QStringList expected = {U("1|0|0|-|9.00"), U("3|0|0|ЁЛКИ|9.00"), U("5|0|0|МОСКВА|9.00"),
                                U("7|0|0|ABC|11.00"), U("9|0|0|BERLIN|7.00"), U("11|2|-|-|45.00")};
  EXPECT_EQ(got.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// A spelling whose own rows sum to nothing still belongs to its group: the group shows the first
// spelling of all its rows, also when that one's rows alone would be left out; a name whose rows
// all sum to nothing is left out.
TEST_F(GroupReportTest, CaseVariantWithNoSumsStillNamesItsGroup) {
  // The zero test has to look at the whole group: abc brings 0 and 0, Abc brings 2 and 5, and the
  // group stays with 2 and 5 under the spelling that sorts first. Testing each spelling alone
  // would drop abc before it could give its name.
  const std::vector<std::pair<std::vector<TBaseRow>, QStringList>> cases = {
      {{{"x", "abc", 0, "0"}, {"x", "Abc", 2, "5"}, {"x", "Berlin", 0, "0"}}, {U("1|0|0|abc|2.00|5.00"), U("3|2|-|-|2.00|5.00")}},
      {{{"x", "Berlin", 0, "0"}, {"x", "Abc", 2, "5"}}, {U("1|0|0|Abc|2.00|5.00"), U("3|2|-|-|2.00|5.00")}},
  };
  for (const auto& [rows, expected] : cases) {
    TQGroups g;
    Setup(g, {U("Город;b.city;City")}, kSums);
    TAmbQuery q;
    EXPECT_EQ(Run(g, q, FillSql(rows)), expected);
  }
}

// Under a region the same: two spellings of a city are one group, also when one of them sums to
// nothing; without them, or with only an empty row left out, the rows read as ever.
TEST_F(GroupReportTest, CaseVariantsUnderARegionAreOneGroup) {
  // What counts for a subtotal is the number of detail rows left after merging and filtering. Abc
  // and ABC merge into one row, so x gets no subtotal in the second case; in the fourth, Berlin
  // sums to nothing and is left out, with the same effect. In the first and third cases x keeps
  // two rows and its subtotal has id 4 + 1 = 5.
  const std::vector<std::pair<std::vector<TBaseRow>, QStringList>> cases = {
      {{{"x", "abc", 0, "0"}, {"x", "Abc", 2, "5"}, {"x", "Berlin", 1, "1"}, {"y", "Berlin", 3, "3"}},
       {U("1|0|0|x|abc|2.00|5.00"), U("4|0|0|-|Berlin|1.00|1.00"), U("5|1|1|x|-|3.00|6.00"), U("7|0|0|y|Berlin|3.00|3.00"),
        U("10|2|-|-|-|6.00|9.00")}},
      {{{"x", "Abc", 2, "5"}, {"x", "ABC", 1, "1"}, {"y", "Berlin", 3, "3"}},
       {U("1|0|0|x|Abc|3.00|6.00"), U("4|0|0|y|Berlin|3.00|3.00"), U("7|2|-|-|-|6.00|9.00")}},
      {{{"x", "Abc", 2, "5"}, {"x", "Berlin", 1, "1"}, {"y", "Berlin", 3, "3"}},
       {U("1|0|0|x|Abc|2.00|5.00"), U("4|0|0|-|Berlin|1.00|1.00"), U("5|1|1|x|-|3.00|6.00"), U("7|0|0|y|Berlin|3.00|3.00"),
        U("10|2|-|-|-|6.00|9.00")}},
      {{{"x", "Abc", 2, "5"}, {"x", "Berlin", 0, "0"}, {"y", "Berlin", 3, "3"}},
       {U("1|0|0|x|Abc|2.00|5.00"), U("4|0|0|y|Berlin|3.00|3.00"), U("7|2|-|-|-|5.00|8.00")}},
  };
  for (const auto& [rows, expected] : cases) {
    TQGroups g;
    Setup(g, kGrpRegionCity, kSums);
    TAmbQuery q;
    EXPECT_EQ(Run(g, q, FillSql(rows)), expected);
  }
}

TEST_F(GroupReportTest, NonTextAndTypedGroupsSortByTheirValues) {
  const std::vector<TBaseRow> rows = {{"a", "a", 10, "1"}, {"a", "a", 9, "2"}, {"a", "a", 100, "4"}};
  TQGroups g;
  Setup(g, {U("Кол;b.qty;QtyG"), U("Дата;b.dt;Dt")}, {U("Сумма;b.amount;Amount")});
  // Without this the quantity is grouped as text, where 10 and 100 sort before 9; as a number the
  // order is 9, 10, 100.
  g.GrpFields().Items(0)->IsString = false;
  // Carries the column's own type into the result, so the field is a date and not the text of one.
  g.GrpFields().Items(1)->KeepType = true;
  TAmbQuery q;
  const QStringList got = Run(g, q, FillSql(rows));
  EXPECT_EQ(g.GrpFields().Items(1)->DataType, ftDate);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Dt"))->DataType(), ftDateTime) << "the date column keeps a date type";
  // Three details and the total. ASSERT stops the test here, because the lines below index into
  // the list.
  ASSERT_EQ(got.size(), 4);
  EXPECT_TRUE(got[0].startsWith(QStringLiteral("1|0|0|9|"))) << got.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(got[1].startsWith(QStringLiteral("4|0|0|10|")));
  EXPECT_TRUE(got[2].startsWith(QStringLiteral("7|0|0|100|")));
}

// Numbers of one value written with different scales are one group: its subtotal sums both rows,
// though their texts differ.
TEST_F(GroupReportTest, OneNumberOfTwoScalesSubtotalsAsOneGroup) {
  // Both prices are 1250.5, but PostgreSQL adds the scales when it multiplies: a four-decimal
  // amount times 1 keeps four decimals, and times 1.0 it gets five. The texts 1250.5000 and
  // 1250.50000 differ, the numbers do not.
  const std::vector<TBaseRow> rows = {{"a", "x", 1, "1250.5"}, {"a", "y", 2, "1250.5"}};
  TQGroups g;
  Setup(g, {U("Цена;b.amount*CASE WHEN b.qty=1 THEN 1 ELSE 1.0 END;Price"), U("Город;b.city;City")}, {U("Сумма;b.amount;Amount")});
  g.GrpFields().Items(0)->IsString = false;
  g.GrpFields().Items(0)->KeepType = true;
  TAmbQuery q;
  const QStringList got = Run(g, q, FillSql(rows));
  const QString all = got.join(QLatin1Char('\n'));
  ASSERT_EQ(got.size(), 4) << all.toStdString();
  // Two details with ids 1 and 4, so the subtotal is 5; its sum is 1250.5 + 1250.5 = 2501.
  // Grouping by text would leave two groups of one row and no subtotal.
  EXPECT_TRUE(got[2].startsWith(QStringLiteral("5|1|1|"))) << all.toStdString();
  EXPECT_TRUE(got[2].endsWith(QStringLiteral("|2501.00"))) << all.toStdString();
}

// A date grouped as text shows as the lists show dates, in its group rows and its subtotals.
TEST_F(GroupReportTest, DateGroupsShowAsDates) {
  // Quantity 3 falls on 2024-01-04. Two cities share it so that the date gets a subtotal row,
  // whose decorated text is checked as well.
  const std::vector<TBaseRow> rows = {{"a", "a", 3, "1"}, {"a", "b", 3, "2"}, {"a", "a", 4, "4"}};
  TQGroups g;
  Setup(g, {U("Дата;b.dt;Dt"), U("Город;b.city;City")}, {U("Сумма;b.amount;Amount")});
  TAmbQuery q;
  // The returned strings hold stored values and are ignored; what matters here is the display
  // text.
  Run(g, q, FillSql(rows));
  QStringList shown;
  for (q.First(); !q.Eof(); q.Next())
    shown << q.FieldByName(QStringLiteral("Dt"))->DisplayText();
  EXPECT_TRUE(shown.contains(QStringLiteral("04.01.2024"))) << shown.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Всего по 04.01.2024"))) << shown.join(QLatin1Char('|')).toStdString();
  // Catches a date that slipped through in its ISO form, in any row.
  for (const QString& text : shown)
    EXPECT_FALSE(text.contains(QStringLiteral("2024-"))) << text.toStdString();
}

// A number with decimals grouped as text shows as the report's numbers show, money as money, in
// its group rows and its subtotals; a whole number is left as it is, being as often a code.
TEST_F(GroupReportTest, NumberGroupsShowAsNumbers) {
  const std::vector<TBaseRow> rows = {{"a", "a", 3, "1250.5"}, {"a", "b", 3, "1250.5"}, {"a", "a", 14, "4"}};
  TQGroups g;
  Setup(g, {U("Цена;b.amount;Price"), U("Кол;b.qty;QtyG"), U("Город;b.city;City")}, {U("Сумма;b.amount;Amount")});
  TAmbQuery q;
  Run(g, q, FillSql(rows));
  QStringList price, qty;
  for (q.First(); !q.Eof(); q.Next()) {
    price << q.FieldByName(QStringLiteral("Price"))->DisplayText();
    qty << q.FieldByName(QStringLiteral("QtyG"))->DisplayText();
  }
  const QString all = price.join(QLatin1Char('|')) + QStringLiteral(" / ") + qty.join(QLatin1Char('|'));
  // The expected text comes from the same money format the report uses. The check below pins the
  // decimal comma and two decimals but leaves the thousands separator open.
  const QString money = FormatDecimalText(MoneyDisplayFormat(), QStringLiteral("1250.5"));
  EXPECT_TRUE(money.contains(QStringLiteral("250,50"))) << money.toStdString();
  EXPECT_TRUE(price.contains(money)) << all.toStdString();
  EXPECT_TRUE(price.contains(QStringLiteral("Всего по ") + money)) << all.toStdString();
  EXPECT_TRUE(qty.contains(QStringLiteral("14"))) << all.toStdString();
  // A decimal point would mean that the raw number text reached the screen without formatting.
  for (const QString& text : price) EXPECT_FALSE(text.contains(QLatin1Char('.'))) << all.toStdString();
}

TEST_F(GroupReportTest, HostileValuesAndNamesNeverChangeTheStatements) {
  // The text tries to close a literal, end the statement, comment out the rest and close a quoted
  // name, so it covers both kinds of quoting.
  const QString hostile = U("x'); DROP TABLE tmp_base; --\"");
  // Runs the same report with a given city and hands back the rows together with the statements
  // that read the finished result.
  auto runWith = [&](const char* city, QStringList& statements, QStringList& rows) {
    TQGroups g;
    // A hostile alias stays one quoted name.
    Setup(g, {U("Город;b.city;Ci\"ty\" FROM x -- ")}, {U("Сумма;b.amount;Amount")});
    const std::vector<TBaseRow> base = {{"a", city, 1, "5"}, {"a", "Обычный", 2, "7"}};
    TAmbQuery q;
    // The filter's value goes in as a literal, as the filter writers do.
    const QStringList fill = FillSql(base, QStringLiteral("city IS NULL OR city <> ") + SqlStrLiteral(hostile + U("z")));
    // The log also holds what earlier runs in this test started, so it is emptied before each one.
    Statements.clear();
    rows = Run(g, q, fill);
    statements = Statements.filter(QStringLiteral("ORDER BY tmp_id"));
  };
  QStringList plainStatements, plainRows, hostileStatements, hostileRows;
  runWith("Мирный", plainStatements, plainRows);
  runWith("x'); DROP TABLE tmp_base; --\"", hostileStatements, hostileRows);
  EXPECT_FALSE(plainStatements.isEmpty());
  // The two runs differ in one city name alone, so equal statement texts show that values are not
  // spliced into them.
  EXPECT_EQ(plainStatements, hostileStatements) << "the data never reaches the statements";
  // The value comes back unchanged as an ordinary group name with its sum of 5. It sorts after the
  // Cyrillic name, and the total is 7 + 5 = 12.
  EXPECT_EQ(hostileRows,
            (QStringList{U("1|0|0|Обычный|7.00"), QStringLiteral("3|0|0|") + hostile + QStringLiteral("|5.00"),
                         U("5|2|-|-|12.00")}));
}

TEST_F(GroupReportTest, LeftOverWorkingTableIsReplacedAndBadTablesRefused) {
  TAmbQuery q;
  // A table with the builder's working name but other columns. The report has to drop it first;
  // creating over it would fail.
  q.SQL().Assign({QStringLiteral("CREATE TEMP TABLE tmp_tmpgrpsel(junk INT)")});
  q.ExecSQL();
  TQGroups g;
  Setup(g, {U("Город;b.city;City")}, {U("Сумма;b.amount;Amount")});
  TAmbQuery r;
  EXPECT_EQ(Run(g, r, FillSql({{"a", "b", 1, "2"}})).size(), 2) << "a table of the old working name is not read";

  // One name with a second statement, one with two aliases and one with a character a plain name
  // may not have. The check sits in BaseTableSql, so no query has to run to trigger it.
  for (const char* bad : {"#base b; DROP TABLE x", "base b c", "base-1"}) {
    TQGroups b;
    Setup(b, {U("Город;b.city;City")}, {});
    b.BaseTable = QLatin1String(bad);
    EXPECT_THROW(b.BaseTableSql(), EGroupsError) << bad;
  }
  // PostgreSQL folds unquoted names to lower case, so quoted names must be lowered first to match
  // columns created without quotes: b.City becomes "b"."city". Text that is not a plain name, such
  // as a function call, and the word null pass through untouched.
  EXPECT_EQ(g.BaseTableSql(), QStringLiteral("pg_temp.\"tmp_base\" \"b\""));
  EXPECT_EQ(TQGroups::FieldSql(QStringLiteral("b.City")), QStringLiteral("\"b\".\"city\""));
  EXPECT_EQ(TQGroups::FieldSql(QStringLiteral("COALESCE(b.city,'')")), QStringLiteral("COALESCE(b.city,'')"));
  EXPECT_EQ(TQGroups::FieldSql(QStringLiteral("null")), QStringLiteral("null"));
  EXPECT_EQ(TQGroups::FieldSql(QStringLiteral("Region")), QStringLiteral("\"region\""));
}

// ---- column lines, layouts, streams (no database needed) ----

TEST(GroupReportLines, ParsesLinesAndRejectsMalformedOnes) {
  TGroupedFields grp;
  // Parts are trimmed, and a missing alias falls back to the field expression, so the first item
  // is found as r.name.
  grp.LoadFromStrings({U("Регион;r.name"), U("Город;c.name; City ; LEFT JOIN city c ON c.id = b.city ;25"),
                       U("Склад;s.name;;;40")});
  ASSERT_EQ(grp.Count(), 3);
  EXPECT_EQ(grp.Items(0)->Alias, QStringLiteral("r.name"));
  EXPECT_EQ(grp.Items(1)->Alias, QStringLiteral("City"));
  EXPECT_EQ(grp.Items(1)->SelectAlias, QStringLiteral("LEFT JOIN city c ON c.id = b.city"));
  EXPECT_EQ(grp.Items(1)->DefaultWidth, 25);
  EXPECT_EQ(grp.Items(2)->DefaultWidth, 0) << "a width without a select alias is lost";
  EXPECT_EQ(grp.FindByAlias(QStringLiteral("CITY")), grp.Items(1));
  EXPECT_EQ(grp.FindByFieldName(QStringLiteral("R.NAME")), grp.Items(0));
  // Written as try and catch because the message is checked too; ADD_FAILURE covers the case where
  // nothing is thrown.
  try {
    grp.FieldByName(QStringLiteral("zz"));
    ADD_FAILURE();
  } catch (const EGroupsError& e) {
    EXPECT_EQ(e.Message(), U("Поле \"zz\" не найдено"));
  }

  TSummedFields sum;
  // The format is the rest of the line after the third semicolon and may contain semicolons
  // itself, which number formats need between their sections.
  sum.LoadFromStrings({U("Сумма;b.amount;;#,##0.00;-#,##0.00")});
  EXPECT_EQ(sum.Items(0)->Alias, QStringLiteral("b.amount"));
  EXPECT_EQ(sum.Items(0)->DisplayFormat, QStringLiteral("#,##0.00;-#,##0.00"));

  struct TBad {
    bool Grouped;
    const char* Line;
  };
  // In order: an empty title, a missing field, an empty field in a summed line, and a width that
  // is not a number. The message names the format of the list that was loaded.
  for (const TBad& b : {TBad{true, ";b.x"}, TBad{true, "Title"}, TBad{false, "Title;;a"}, TBad{true, "T;f;a;join;w"}}) {
    try {
      if (b.Grouped) grp.LoadFromStrings({QString::fromUtf8(b.Line)});
      else sum.LoadFromStrings({QString::fromUtf8(b.Line)});
      ADD_FAILURE() << b.Line;
    } catch (const EGroupsError& e) {
      EXPECT_EQ(e.Message(), U("TQGroups: Ошибка в формате строки.\nДолжно быть:") +
                                 (b.Grouped ? QStringLiteral("title;field[;alias][;selalias][;width]")
                                            : QStringLiteral("title;field;alias[;format]")))
          << b.Line;
    }
  }
  EXPECT_EQ(grp.Count(), 3) << "a failed load keeps the old items";
}

TEST(GroupReportLines, LayoutsRoundTripThroughTextAndSettingsFile) {
  TQGroups g;
  g.GrpFields().LoadFromStrings({U("A;t.a"), U("B;t.b"), U("C;t.c")});
  g.SumFields().LoadFromStrings({U("X;t.x;x"), U("Y;t.y;y")});
  g.GrpFields().Items(0)->Visible = false;
  g.GrpFields().Items(1)->SelectOnly = true;
  g.SumFields().Items(0)->Visible = false;
  // A layout is three lists separated by colons: visible groupings in order, visible sums, and
  // groupings without subtotals. Hidden columns are simply absent, so t.a and t.x do not appear.
  EXPECT_EQ(g.GetLayoutText(), QStringLiteral("t.b,t.c:t.y:t.b"));

  // Names match without regard to case and unknown ones are skipped. Groupings take the order of
  // the text, those not named move behind and become hidden, and the third list replaces the old
  // marks: t.a gains one and t.b loses its own.
  g.ApplyLayoutText(QStringLiteral("T.C,unknown,t.a:t.x,t.y:t.a"));
  QStringList order;
  for (int i = 0; i < g.GrpFields().Count(); ++i)
    order << g.GrpFields().Items(i)->FieldName + (g.GrpFields().Items(i)->Visible ? QStringLiteral("+") : QStringLiteral("-")) +
                 (g.GrpFields().Items(i)->SelectOnly ? QStringLiteral("s") : QString());
  EXPECT_EQ(order, (QStringList{QStringLiteral("t.c+"), QStringLiteral("t.a+s"), QStringLiteral("t.b-")}));
  EXPECT_EQ(g.SumFields().VisibleCount(), 2);

  QTemporaryDir dir;
  // Declared after dir, so it is destroyed first, while the directory still exists.
  TAmbIniFile ini(dir.filePath(QStringLiteral("user.usr")));
  EXPECT_FALSE(g.ReadLayout(QStringLiteral("x"))) << "no store yet";
  g.SetIniFile(&ini);
  g.SaveLayout(QStringLiteral("x"));
  EXPECT_TRUE(ini.ReadString(QStringLiteral("QGroups_"), QStringLiteral("x"), {}).isEmpty()) << "nothing without a report id";
  g.SetReportId(QStringLiteral("R1"));
  // The handlers are attached after the first SaveLayout call, so the counts below cover only what
  // follows.
  int saved = 0, read = 0;
  g.OnLayoutSaved = [&](TQGroups&) { ++saved; };
  g.OnLayoutRead = [&](TQGroups&) { ++read; };
  // An empty layout name is stored under the key "*", in a section formed from "QGroups_" and the
  // report id.
  g.SaveLayout(QString());
  EXPECT_EQ(ini.ReadString(QStringLiteral("QGroups_R1"), QStringLiteral("*"), {}), QStringLiteral("t.c,t.a:t.x,t.y:t.a"));
  // Changes the layout on purpose; otherwise the read below could do nothing and still pass.
  g.ApplyLayoutText(QStringLiteral("t.b::"));
  EXPECT_TRUE(g.ReadLayout(QString()));
  EXPECT_EQ(g.GetLayoutText(), QStringLiteral("t.c,t.a:t.x,t.y:t.a"));
  // Reading a name that is not stored returns false, yet the name becomes current and OnLayoutRead
  // fires, which makes the second of the two reads counted below.
  EXPECT_FALSE(g.ReadLayout(QStringLiteral("missing")));
  EXPECT_EQ(g.LayoutName, QStringLiteral("missing"));
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(read, 2);
  // Layout names belong to a report, so changing the id forgets the current one.
  g.SetReportId(QStringLiteral("R2"));
  EXPECT_TRUE(g.LayoutName.isEmpty());

  // The request is ignored while CanAutoRead is off, and is not remembered: it has to be repeated
  // once reading is allowed.
  g.SetAutoSave(true);
  EXPECT_FALSE(g.AutoSave()) << "only while automatic reading is allowed";
  g.CanAutoRead = true;
  g.SetAutoSave(true);
  EXPECT_TRUE(g.AutoSave());
}

TEST(GroupReportLines, CollectionsSurviveTheirStreams) {
  TGroupedFields grp;
  grp.LoadFromStrings({U("Регион;r.name;Reg;LEFT JOIN r ON r.id=b.r;12"), U("B;t.b")});
  grp.Items(1)->SelectOnly = true;
  grp.Items(1)->IsString = false;
  QBuffer buf;
  buf.open(QIODevice::ReadWrite);
  grp.SaveToStream(buf);
  // Writing leaves the position at the end of the buffer; without the seek the reader would find
  // nothing.
  buf.seek(0);
  TGroupedFields back;
  back.LoadFromStream(buf);
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.Items(0)->Title, U("Регион"));
  EXPECT_EQ(back.Items(0)->SelectAlias, QStringLiteral("LEFT JOIN r ON r.id=b.r"));
  EXPECT_EQ(back.Items(0)->DefaultWidth, 12);
  EXPECT_TRUE(back.Items(1)->SelectOnly);
  EXPECT_FALSE(back.Items(1)->IsString);

  TSummedFields sum;
  sum.LoadFromStrings({U("X;t.x;x;curr")});
  sum.Items(0)->IsCurrency = true;
  QBuffer sb;
  sb.open(QIODevice::ReadWrite);
  sum.SaveToStream(sb);
  sb.seek(0);
  TSummedFields sback;
  sback.LoadFromStream(sb);
  EXPECT_EQ(sback.Items(0)->DisplayFormat, QStringLiteral("curr"));
  EXPECT_TRUE(sback.Items(0)->IsCurrency);
  QBuffer junk;
  junk.setData(QByteArray("junk"));
  junk.open(QIODevice::ReadOnly);
  // Four bytes that are no saved collection have to end in the report's own exception, not in a
  // half-filled list.
  EXPECT_THROW(sback.LoadFromStream(junk), EGroupsError);
}

TEST(GroupReportLines, LayoutDialogsSaveAndReadByName) {
  QTemporaryDir dir;
  TAmbIniFile ini(dir.filePath(QStringLiteral("user.usr")));
  TQGroups g;
  g.GrpFields().LoadFromStrings({U("A;t.a"), U("B;t.b")});
  g.SetIniFile(&ini);
  g.SetReportId(QStringLiteral("R"));
  g.GrpFields().Items(0)->Visible = false;
  QString title, button;
  // Registered before the call that opens the dialog, because a modal dialog blocks until it is
  // closed and the click has to come from inside it. The ASSERT returns from the lambda only, not
  // from the test.
  amb::test::onModal([&](QWidget* w) {
    auto* f = qobject_cast<TFormString*>(w);
    ASSERT_NE(f, nullptr);
    title = f->windowTitle();
    button = f->BtnOk->text();
    f->EValue->setText(U("Квартал"));
    f->BtnOk->click();
  });
  g.SaveLayoutAs();
  EXPECT_EQ(title, U("Сохранение формы отчета"));
  EXPECT_EQ(button, U("Сохранить"));
  // One visible grouping, no sums and no groupings without subtotals leave both later lists empty,
  // hence "t.b::".
  EXPECT_EQ(ini.ReadString(QStringLiteral("QGroups_R"), U("Квартал"), {}), QStringLiteral("t.b::"));
  EXPECT_EQ(g.LayoutName, U("Квартал"));

  // Shows t.a again, so the final check proves that the stored layout was applied.
  g.GrpFields().Items(0)->Visible = true;
  QStringList choices;
  bool readOnly = false;
  amb::test::onModal([&](QWidget* w) {
    auto* f = qobject_cast<TFormString*>(w);
    ASSERT_NE(f, nullptr);
    title = f->windowTitle();
    button = f->BtnOk->text();
    choices = f->Choices();
    readOnly = f->EValue->isReadOnly();
    f->BtnOk->click();
  });
  EXPECT_TRUE(g.ChooseLayout());
  EXPECT_EQ(title, U("Чтение формы отчета"));
  EXPECT_EQ(button, U("Считать"));
  EXPECT_EQ(choices, QStringList{U("Квартал")});
  // The name can be picked from the stored ones but not typed, so a layout that does not exist
  // cannot be asked for here.
  EXPECT_TRUE(readOnly);
  EXPECT_EQ(g.GetLayoutText(), QStringLiteral("t.b::"));
}

}  // namespace
