// The literal writers and condition builders run on the real server: every value must come
// back as written and no value may change the shape of the statement around it.
#include "PgConnection.h"
#include "SqlUtils.h"
#include "TestDatabase.h"
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <ostream>

// gtest finds this overload by argument-dependent lookup in the namespace of QString, so it has to
// stay global. Inside the unnamed namespace below it would not be found, and a failed comparison
// would show the string in gtest's generic form.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Decodes the bytes as UTF-8, so Cyrillic literals need a UTF-8 execution character set. An empty
// literal gives a string that is empty but not null, which matters wherever SQL NULL and '' are
// told apart.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Time parts left out are zero, so At(2024, 3, 15) is midnight. The minute is n because m is
// already the month.
TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
  return TDateTime::Combine(TDateTime::EncodeDate(y, m, d), TDateTime::EncodeTime(h, n, s, ms));
}

// The tests share one server session. Temporary tables outlive the test that made them, so each
// test drops its own by the pg_temp name before creating it; that prefix keeps the DROP away from
// a permanent table of the same name.
class SqlLiteralDb : public ::testing::Test {
protected:
  // Runs once, before the first test of the suite. The session settings must be in force before a
  // date literal is sent: dates are written month first, as in '03/15/2024', and the server reads
  // them that way only under DateStyle MDY.
  static void SetUpTestSuite() {
    amb::test::KeepDatabaseThroughSuite();
    Conn = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo(QStringLiteral("amb_t_user1")));
    QStringList settings;
    AddSessionSettings(settings);
    for (const QString& line : settings) Conn->Exec(line);
  }
  // Destroys the connection while the suite is being torn down instead of leaving it to static
  // destruction at program exit.
  static void TearDownTestSuite() { Conn.reset(); }

  // SELECT <lit> AS v, 1 AS marker: exactly one row of two columns, else the literal broke out.
  static QString SelectAlone(const QString& lit, const char* name) {
    // The marker stands after the literal on purpose. A literal that ended early and opened a
    // comment would swallow it, and one that added a comma or a row would change the counts
    // checked below.
    const auto rows = Conn->Rows(QStringLiteral("SELECT ") + lit + QStringLiteral(" AS v, 1 AS marker"));
    EXPECT_EQ(rows.size(), 1u) << name;
    // ASSERT macros need a function returning void, so the guard is written by hand: rows[0] below
    // would be out of range on an empty result. The null string returned here looks like SQL NULL
    // to the caller.
    if (rows.size() != 1) return {};
    EXPECT_EQ(rows[0].size(), 2) << name;
    EXPECT_EQ(rows[0].value(1), QStringLiteral("1")) << name;
    return rows[0].value(0);
  }

  // Rows of p from the table paths that satisfy Cond, sorted.
  static QStringList Matching(const QString& cond) {
    // The query has no ORDER BY, so the rows may arrive in any order. Sorting here by QString's
    // own comparison, and sorting the expected list the same way, makes the result independent of
    // the server's collation.
    QStringList found;
    for (const QStringList& row : Conn->Rows(QStringLiteral("SELECT p FROM paths WHERE ") + cond)) found << row.value(0);
    found.sort();
    return found;
  }

  // Static because the suite-level set-up and tear-down have no fixture object; inline lets it be
  // defined inside the class.
  static inline std::unique_ptr<amb::pg::PgConnection> Conn;
};

// The other tests of the suite rest on these settings. With standard_conforming_strings on, a
// backslash inside '...' is an ordinary character, so doubling the quotes is enough to write a
// text.
TEST_F(SqlLiteralDb, SessionSettingsAreInForce) {
  EXPECT_EQ(Conn->Scalar(QStringLiteral("SHOW DateStyle")), QStringLiteral("ISO, MDY"));
  EXPECT_EQ(Conn->Scalar(QStringLiteral("SHOW standard_conforming_strings")), QStringLiteral("on"));
  EXPECT_EQ(Conn->Scalar(QStringLiteral("SHOW client_encoding")), QStringLiteral("UTF8"));
  // With transform_null_equals on, the server reads v = NULL as v IS NULL and counts the one row.
  // With it off, the comparison yields NULL and the count would be 0.
  EXPECT_EQ(Conn->Scalar(QStringLiteral("SELECT count(*) FROM (VALUES (NULL::int)) x(v) WHERE v = NULL")), QStringLiteral("1"));
}

TEST_F(SqlLiteralDb, HostileTextComesBackUnchanged) {
  QString big;
  // Fifteen UTF-16 units that mix quote, backslash, line break, LIKE wildcards, dollar quoting and
  // comment openers. 6667 copies give 100005 units, which the cut below brings to exactly 100000,
  // ending in the middle of a copy, just after the first dollar sign.
  const QString piece = U("a'\\Ё\r\n%_\"$$--/*");
  while (big.size() < 100000) big += piece;
  big.truncate(100000);
  // Each text tries to end the literal, open a comment or a dollar quote, or pass for a parameter
  // or an escape string. The emoji lies outside the BMP and takes two UTF-16 units. QString() is
  // null on the C++ side and has to arrive as '' and not as NULL.
  const QString texts[] = {
      U("O'Neil"), U("'"), U("''''"), U("\\"), U("\\'"), U("'\\"), U("a\\'b"), U("'; DROP TABLE lit; --"),
      U("') , (2"), U("%_%"), U("Ёлка ёжик ЁЁЁ"), U("a\r\nb\tc\r"), U("$$x$$"), U("$1"), U("/* c"), U("-- c"),
      U("E'\\x41'"), U("\\x41"), U("\xF0\x9F\x98\x80"), QString(), big,
  };
  Conn->Exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.lit; CREATE TEMP TABLE lit (n int, v text)"));
  int n = 0;
  for (const QString& text : texts) {
    // Only a label for failure messages; the cut keeps the 100000-unit text out of the log.
    const std::string name = text.left(40).toStdString();
    const QString lit = SqlStrLiteral(text);
    const QString back = SelectAlone(lit, name.c_str());
    // QString treats null and empty as equal, so the comparison on the next line would accept NULL
    // in place of ''. This check tells them apart.
    EXPECT_FALSE(back.isNull()) << name;
    EXPECT_EQ(back, text) << name;
    // The number goes in first and the literal last: a later arg() call would also replace a place
    // marker such as %1 that happened to stand inside the literal. The same n is the row's key in
    // the read-back below.
    Conn->Exec(QStringLiteral("INSERT INTO lit VALUES (%1, %2)").arg(++n).arg(lit));
    EXPECT_EQ(Conn->Scalar(QStringLiteral("SELECT v FROM lit WHERE n = %1").arg(n)), text) << name;
  }
  // One row for each text. A value like ') , (2 that escaped its quotes would add a row or make
  // the INSERT fail, and an executed DROP TABLE would make this query fail.
  EXPECT_EQ(Conn->Scalar(QStringLiteral("SELECT count(*) FROM lit")), QString::number(n));
  // PostgreSQL text cannot hold a zero character, so the writer must throw; cutting the text at
  // that point would quietly lose its tail.
  EXPECT_THROW(SqlStrLiteral(QStringLiteral("a") + QChar(0) + QStringLiteral("'; DROP TABLE lit; --")), EAmbError);
}

TEST_F(SqlLiteralDb, ValuesComeBackInTheirColumnTypes) {
  // 1000 is 3 * 256 + 232, so each byte value occurs at least three times, among them zero, the
  // quote (27 hex) and the backslash (5c hex).
  QByteArray allBytes(1000, '\0');
  for (int i = 0; i < allBytes.size(); ++i) allBytes[i] = static_cast<char>(i % 256);
  // The raw value counts ten-thousandths: INT64_MAX is 922337203685477.5807. SqlCurrLiteral writes
  // it as 922337203685477.58, and the numeric(19,4) column shows .5800.
  const Currency max = Currency::FromRaw(INT64_MAX), min = Currency::FromRaw(INT64_MIN);
  // One literal and its way through a column: type is the column it is inserted into, read the
  // expression that turns v into text. Bytes are read with encode, the other types with a cast or
  // as they are.
  struct Row {
    const char* name;
    QString lit;
    const char* type;
    const char* read;
    bool isNull;
    QString expected;
  };
  // The rows fix rounding and the zero date. Currency 1.2345 inside a Variant keeps three
  // decimals, so the column shows 1.2350, while SqlCurrLiteral keeps two. TDateTime() is NULL for
  // SqlDateLiteral but 1899-12-30 for SqlDateBoundLiteral, and a bare time of day lands on that
  // same day. SqlDayAfterLiteral drops the time before adding a day: 2024-02-29 23:59:59.999 gives
  // 2024-03-01. The server trims trailing zeros, so .120 reads as .12.
  const Row rows[] = {
      {"int min", SqlIntLiteral(std::numeric_limits<int>::min()), "integer", "v::text", false, U("-2147483648")},
      {"int max", SqlIntStr(std::numeric_limits<int>::max()), "integer", "v::text", false, U("2147483647")},
      {"int64 min", SqlInt64Literal(INT64_MIN), "bigint", "v::text", false, U("-9223372036854775808")},
      {"int64 max", SqlInt64Literal(INT64_MAX), "bigint", "v::text", false, U("9223372036854775807")},
      {"bool", SqlBoolLiteral(true), "smallint", "v::text", false, U("1")},
      {"float huge", SqlFloatLiteral(1e300), "double precision", "v::text", false, U("1e+300")},
      {"float -huge", SqlFloatLiteral(-1e300), "double precision", "v::text", false, U("-1e+300")},
      {"float tiny", SqlFloatLiteral(-1e-300), "double precision", "v::text", false, U("0")},
      {"float 3 decimals", SqlFloatLiteral(12.34567), "numeric", "v::text", false, U("12.346")},
      {"float 1 decimal", SqlFloatLiteralDec(1, 0.05), "numeric", "v::text", false, U("0.1")},
      {"float general", SqlFloatLiteralGeneral(1.0049), "numeric", "v::text", false, U("1.0049")},
      {"float general tiny", SqlFloatLiteralGeneral(-0.0000012), "numeric", "v::text", false, U("-0.0000012")},
      {"float general big", SqlFloatLiteralGeneral(1e20), "numeric", "v::text", false, U("100000000000000000000")},
      {"float general third", SqlFloatLiteralGeneral(1.0 / 3), "numeric", "v::text", false, U("0.333333333333333")},
      {"money max", SqlCurrLiteral(max), "numeric(19,4)", "v::text", false, U("922337203685477.5800")},
      {"money min", SqlMoneyLiteral(min), "numeric(19,4)", "v::text", false, U("-922337203685477.5800")},
      {"money 2 decimals", SqlCurrLiteral(Currency::Parse(QStringLiteral("1.2349"))), "numeric(19,4)", "v::text", false, U("1.2300")},
      {"money half away", SqlCurrLiteral(Currency::Parse(QStringLiteral("-1.005"))), "numeric(19,4)", "v::text", false, U("-1.0100")},
      {"money exact", SqlCurrExactLiteral(Currency::Parse(QStringLiteral("-1234.5678"))), "numeric(19,4)", "v::text", false, U("-1234.5678")},
      {"date first", SqlDateLiteral(At(1, 1, 1)), "timestamp(3)", "v::text", false, U("0001-01-01 00:00:00")},
      {"date 1753", SqlDateLiteral(At(1753, 1, 1)), "timestamp(3)", "v::text", false, U("1753-01-01 00:00:00")},
      {"date last", SqlDateTimeLiteral(At(9999, 12, 31, 23, 59, 59, 999)), "timestamp(3)", "v::text", false, U("9999-12-31 23:59:59.999")},
      {"time only", SqlDateLiteral(TDateTime::EncodeTime(14, 5, 9, 120)), "timestamp(3)", "v::text", false, U("1899-12-30 14:05:09.12")},
      {"before epoch", SqlDateLiteral(At(1800, 6, 15, 12, 30)), "timestamp(3)", "v::text", false, U("1800-06-15 12:30:00")},
      {"into a date", SqlDateLiteral(At(2024, 3, 15)), "date", "v::text", false, U("2024-03-15")},
      {"date zero", SqlDateLiteral(TDateTime()), "timestamp(3)", "v::text", true, {}},
      {"bound zero", SqlDateBoundLiteral(TDateTime()), "timestamp(3)", "v::text", false, U("1899-12-30 00:00:00")},
      {"bound day", SqlDateBoundLiteral(At(1899, 12, 29)), "timestamp(3)", "v::text", false, U("1899-12-29 00:00:00")},
      {"day after a time of day", SqlDayAfterLiteral(At(2024, 2, 29, 23, 59, 59, 999)), "timestamp(3)", "v::text", false, U("2024-03-01 00:00:00")},
      {"day after the year's end", SqlDayAfterLiteral(At(2024, 12, 31)), "timestamp(3)", "v::text", false, U("2025-01-01 00:00:00")},
      {"bytes", SqlBinaryLiteral(Variant(QByteArray::fromHex("00ff275c41"))), "bytea", "encode(v,'hex')", false, U("00ff275c41")},
      {"bytes all", SqlBinaryLiteral(Variant(allBytes)), "bytea", "encode(v,'hex')", false, QString::fromLatin1(allBytes.toHex())},
      {"bytes null", SqlBinaryLiteral(Variant::Null()), "bytea", "encode(v,'hex')", true, {}},
      {"var int64", SqlVarLiteral(Variant(std::int64_t(INT64_MIN))), "bigint", "v::text", false, U("-9223372036854775808")},
      {"var double", SqlVarLiteral(Variant(2.0 / 3)), "double precision", "v::text", false, U("0.667")},
      {"var currency", SqlVarLiteral(Variant(Currency::Parse(QStringLiteral("1.2345")))), "numeric(19,4)", "v::text", false, U("1.2350")},
      {"var date", SqlVarLiteral(Variant(At(2024, 2, 29, 23, 59, 59, 1))), "timestamp(3)", "v::text", false, U("2024-02-29 23:59:59.001")},
      {"var bool", SqlVarLiteral(Variant(false)), "smallint", "v::text", false, U("0")},
      {"var string", SqlVarLiteral(Variant(U("'\\Ё"))), "text", "v", false, U("'\\Ё")},
      {"var empty string", SqlVarLiteral(Variant(QString())), "text", "v", false, U("")},
      {"var empty string or null", SqlVarLiteralOrNull(Variant(QString())), "text", "v", true, {}},
      {"var empty", SqlVarLiteral(Variant()), "text", "v", true, {}},
      {"var bytes", SqlVarLiteral(Variant(QByteArray("\0\xff", 2))), "bytea", "encode(v,'hex')", false, U("00ff")},
  };
  for (const Row& r : rows) {
    // The bare SELECT checks the shape and NULL only. Its text is not compared, because without a
    // column type the server returns a quoted literal just as it was written.
    const QString shaped = SelectAlone(r.lit, r.name);
    EXPECT_EQ(shaped.isNull(), r.isNull) << r.name;
    // The table is made anew for each row because the type of v changes. Both arguments go into
    // one arg() call, which replaces the markers in a single pass and does not look for markers
    // inside the literal.
    Conn->Exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.lit; CREATE TEMP TABLE lit (v %1); INSERT INTO lit VALUES (%2)")
                   .arg(QLatin1String(r.type), r.lit));
    const auto back = Conn->Rows(QStringLiteral("SELECT %1 FROM lit").arg(QLatin1String(r.read)));
    // back[0] is read next, so a wrong row count has to stop here; ASSERT leaves the whole test,
    // including the rows still to come.
    ASSERT_EQ(back.size(), 1u) << r.name;
    EXPECT_EQ(back[0][0].isNull(), r.isNull) << r.name;
    // A row that expects NULL leaves expected empty, and there is no text to compare.
    if (!r.isNull) {
      EXPECT_EQ(back[0][0], r.expected) << r.name << " written as " << r.lit.left(60).toStdString();
    }
  }
}

TEST_F(SqlLiteralDb, ListsAndInConditionsKeepTheirShape) {
  // Seven values go in but six literals come out: the empty QByteArray has no literal and is left
  // out together with its comma.
  const QString list = SqlVarListLiteral({Variant(1), Variant(U("a'),(b")), Variant::Null(), Variant(QByteArray()),
                                          Variant(At(2024, 3, 15)), Variant(1e300), Variant(U("\\'"))});
  const auto rows = Conn->Rows(QStringLiteral("SELECT ") + list + QStringLiteral(", 1 AS marker"));
  ASSERT_EQ(rows.size(), 1u);
  // Six literals and the marker.
  EXPECT_EQ(rows[0].size(), 7) << list.toStdString();
  EXPECT_EQ(rows[0].value(1), U("a'),(b"));
  // Index 5 and not 6, since the skipped byte array shifts the values after it: 1, the text, NULL,
  // the date, 1e300, then this one.
  EXPECT_EQ(rows[0].value(5), U("\\'"));

  Conn->Exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.names; CREATE TEMP TABLE names (t text)"));
  // The stored names include an empty string and a text that is itself an injection attempt, so a
  // condition can match them only by comparing the whole value.
  for (const char* name : {"a", "O'Neil", "x'", "'y", "b\\", "Ёж", "", "') OR ('1'='1"})
    Conn->Exec(QStringLiteral("INSERT INTO names VALUES (") + SqlStrLiteral(U(name)) + QLatin1Char(')'));
  // cond begins with = or IN and is appended directly to the column name. A condition that broke
  // out would match all eight names. "a," splits into 'a' and '' and also finds the empty name,
  // giving 2, whereas the trimmed-token builder drops empty pieces. The hostile list is split at
  // its comma into two values that match nothing.
  struct Row {
    const char* name;
    QString cond;
    int count;
  } cases[] = {
      {"delimited", SqlEqOrInDelimited(U("O'Neil;x';b\\"), QStringLiteral(";")), 3},
      {"delimited hostile", SqlEqOrInDelimited(U("') OR ('1'='1"), QStringLiteral(";")), 1},
      {"delimited hostile list", SqlEqOrInDelimited(U("z') OR ('1'='1,q"), QString()), 0},
      {"delimited trailing", SqlEqOrInDelimited(U("a,"), QString()), 2},
      {"list", SqlEqOrInList({U("'y"), U("Ёж")}), 2},
      {"list one", SqlEqOrInList({U("x' OR 'a'='a")}), 0},
      {"tokens", SqlEqOrInTrimmedTokens(U(" a ; Ёж ;"), QLatin1Char(';')), 2},
      {"tokens one", SqlEqOrInTrimmedTokens(U("x' "), QLatin1Char(';')), 1},
  };
  for (const Row& c : cases)
    EXPECT_EQ(Conn->Scalar(QStringLiteral("SELECT count(*) FROM names WHERE t") + c.cond).toInt(), c.count)
        << c.name << ": " << c.cond.toStdString();
}

TEST_F(SqlLiteralDb, LikeConditionsMatchExactlyTheirRows) {
  Conn->Exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.paths; CREATE TEMP TABLE paths (p text)"));
  const char* paths[] = {"01\\", "01\\02\\", "01\\02\\03\\", "01\\022\\", "01x02\\", "a%b", "a_b",
                         "axb", "A%B", "ёлка", "ЁЛКА-2", "O'Neil%"};
  for (const char* p : paths) Conn->Exec(QStringLiteral("INSERT INTO paths VALUES (") + SqlStrLiteral(U(p)) + QLatin1Char(')'));
  const QString p = QStringLiteral("p");
  // Literal mode escapes %, _ and the backslash. A wildcard that is meant to work is therefore
  // appended after the call, as in the path prefix row.
  auto lit = [](const char* s) { return SqlLikeEscape(U(s), TLikeMode::Literal); };
  // Pattern mode escapes the backslash alone, so the caller's % and _ keep their meaning.
  auto pat = [](const char* s) { return SqlLikeEscape(U(s), TLikeMode::Pattern); };
  struct Row {
    const char* name;
    QString cond;
    QStringList expected;
  };
  const Row rows[] = {
      {"literal path prefix", SqlLikeCond(p, lit("01\\02\\") + QLatin1Char('%')), {U("01\\02\\"), U("01\\02\\03\\")}},
      {"literal percent", SqlLikeCond(p, lit("a%b")), {U("a%b")}},
      {"literal percent ilike", SqlLikeCond(p, lit("a%b"), true), {U("A%B"), U("a%b")}},
      {"literal underscore", SqlLikeCond(p, lit("a_b")), {U("a_b")}},
      {"literal quote", SqlLikeCond(p, lit("O'Neil%")), {U("O'Neil%")}},
      {"pattern percent", SqlLikeCond(p, pat("a%b")), {U("a%b"), U("a_b"), U("axb")}},
      {"pattern underscore", SqlLikeCond(p, pat("a_b")), {U("a%b"), U("a_b"), U("axb")}},
      {"pattern path", SqlLikeCond(p, pat("01\\0_\\%")), {U("01\\02\\"), U("01\\02\\03\\")}},
      {"pattern cyrillic ilike", SqlLikeCond(p, pat("ёлка%"), true), {U("ЁЛКА-2"), U("ёлка")}},
      {"text match prefix", SqlTextMatchCond(p, U("ёлка*"), false), {U("ЁЛКА-2"), U("ёлка")}},
      {"text match equal", SqlTextMatchCond(p, U(" a%b "), true), {U("A%B"), U("a%b")}},
      {"text match inside", SqlTextMatchCond(p, U("*02\\*"), true), {U("01\\02\\"), U("01\\02\\03\\"), U("01x02\\")}},
      {"text match hostile", SqlTextMatchCond(p, U("x' OR 'a'='a"), true), {}},
      {"match list", SqlMatchListCond(QString(), p, U("01\\02\\*;axb"), QStringLiteral(";"), QString(), QStringLiteral("%"), false, false, 0),
       {U("01\\02\\"), U("01\\02\\03\\"), U("axb")}},
      {"match list ignores case", SqlMatchListCond(QString(), p, U("A%B"), QString(), QString(), QString(), false, false, 0),
       {U("A%B"), U("a%b")}},
      {"match list both sides", SqlMatchListCond(QString(), p, U("лка"), QString(), QStringLiteral("%"), QStringLiteral("%"), true, true, 0),
       {U("ЁЛКА-2"), U("ёлка")}},
      {"match list hostile", SqlMatchListCond(QString(), p, U("') OR 1=1 --*"), QString(), QString(), QStringLiteral("%"), false, false, 0), {}},
  };
  for (const Row& r : rows) {
    // The expected lists are written in reading order; a sorted copy brings them into the order
    // Matching returns.
    QStringList expected = r.expected;
    expected.sort();
    EXPECT_EQ(Matching(r.cond), expected) << r.name << ": " << r.cond.toStdString();
  }
}

TEST_F(SqlLiteralDb, CarriedExpressionsRunOnPostgreSql) {
  // Numbers kept as text sort in numeric order.
  QStringList order;
  // As plain text '100' would come before '9'. The expression trims the trailing space and pads on
  // the left to ten characters for sorting only, so the selected '7 ' keeps its space.
  for (const QStringList& row : Conn->Rows(QStringLiteral("SELECT n FROM (VALUES ('10'), ('9'), ('100'), ('7 ')) x(n) ORDER BY ") +
                                           SqlRightAlignExpr(QStringLiteral("n"), 10)))
    order << row.value(0);
  EXPECT_EQ(order, (QStringList{QStringLiteral("7 "), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("100")}));

  QStringList names;
  for (const QStringList& row : Conn->Rows(QStringLiteral("SELECT ") + SqlPersonNameExpr(QStringLiteral("p.")) +
                                           U(" FROM (VALUES ('Иванов ', 'Иван', 'Иванович'), ('Петров', NULL, NULL)) "
                                             "p(Family, Name, Patronymic) ORDER BY 1")))
    names << row.value(0);
  // Missing name and patronymic become empty strings, but the two separating spaces remain, hence
  // the two spaces after the second surname.
  EXPECT_EQ(names, (QStringList{U("Иванов Иван Иванович"), U("Петров  ")}));

  EXPECT_EQ(Conn->Scalar(QStringLiteral("SELECT ") + SqlMonthYearExpr(QStringLiteral("d"), 1, true, false) +
                         QStringLiteral(" FROM (VALUES (TIMESTAMP '2024-03-15 10:00')) x(d)")),
            U("Март 2024"));
  // The second argument is the number of the first month: counting from 0, 11 is December. The
  // call above counts from 1, as EXTRACT(MONTH) does.
  EXPECT_EQ(Conn->Scalar(QStringLiteral("SELECT ") + SqlMonthCaseExpr(QStringLiteral("m"), 0, false, true) +
                         QStringLiteral(" FROM (VALUES (11)) x(m)")),
            U("дек."));

  // The casts give each NULL a real column type, so the server also checks that the replacement
  // value fits it. An empty string is no valid uuid, which is why that column is turned into text
  // first.
  const auto nulls = Conn->Rows(
      QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM (VALUES (NULL::int, NULL::numeric(19,4), NULL::varchar(10), "
                     "NULL::timestamp(3), NULL::uuid, NULL::bytea)) x(i, n, s, d, g, b)")
          .arg(SqlIsNullExpr(ftInteger, QStringLiteral("i")), SqlIsNullExpr(ftCurrency, QStringLiteral("n")),
               SqlIsNullExpr(ftString, QStringLiteral("s")), SqlIsNullExpr(ftDateTime, QStringLiteral("d")),
               SqlIsNullExpr(ftGuid, QStringLiteral("g")), SqlIsNullExpr(ftBlob, QStringLiteral("b"))));
  ASSERT_EQ(nulls.size(), 1u);
  EXPECT_EQ(nulls[0].mid(0, 5), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QString(""), QStringLiteral("1900-01-01 00:00:00"), QString("")}));
  // A blob has no replacement value and its NULL passes through.
  EXPECT_TRUE(nulls[0][5].isNull());

  // Unqualified table names resolve to the temporary tables first, so the builders' fixed name
  // reference finds this one. Document 12 points to code 3, which has no reference row.
  Conn->Exec(U("DROP TABLE IF EXISTS pg_temp.reference; DROP TABLE IF EXISTS pg_temp.docs; "
               "CREATE TEMP TABLE reference (Code int, Name text); CREATE TEMP TABLE docs (Id int, RefCode int, RefName text); "
               "INSERT INTO reference VALUES (1, 'Касса'), (2, 'Банк'); INSERT INTO docs VALUES (10, 1, NULL), (11, 2, 'x'), (12, 3, 'y')"));
  Conn->Exec(SqlExecViaSpSqlExec(QString(), SqlUpdateNameFromReference(QStringLiteral("docs"), QStringLiteral("RefName"),
                                                                       QStringLiteral("docs.RefCode"))));
  // UPDATE ... FROM touches only rows that find a partner: the NULL and 'x' are overwritten, while
  // 'y' of document 12 stays.
  EXPECT_EQ(Conn->Scalar(QStringLiteral("SELECT string_agg(RefName, ',' ORDER BY Id) FROM docs")), U("Касса,Банк,y"));
  // The left join keeps document 12 with a NULL name, and count(r.Name) skips it, giving 2 of 3.
  EXPECT_EQ(Conn->Scalar(QStringLiteral("SELECT count(r.Name) FROM docs d ") +
                         SqlLeftJoinReference(QStringLiteral("r"), QStringLiteral("d.RefCode"))),
            QStringLiteral("2"));

  // The identifier is lowercased and its inner quote doubled. A name in another letter case,
  // written with the other style number, therefore reaches the same column below.
  const QString col = QuoteSqlIdent(U("Сумма\"X"), 0);
  Conn->Exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.qi; CREATE TEMP TABLE qi (%1 int); INSERT INTO qi VALUES (5)").arg(col));
  EXPECT_EQ(Conn->Scalar(QStringLiteral("SELECT %1 FROM qi").arg(QuoteSqlIdent(U("сУММА\"x"), 1))), QStringLiteral("5"));
  EXPECT_EQ(Conn->Scalar(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_name = 'qi'")), U("сумма\"x"));

  Conn->Exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.dates; CREATE TEMP TABLE dates (d timestamp(3))"));
  for (const TDateTime& d : {At(2024, 1, 1), At(2024, 1, 31, 23, 59, 59, 999), At(2024, 2, 1), At(2023, 12, 31, 12)})
    Conn->Exec(QStringLiteral("INSERT INTO dates VALUES (") + SqlDateLiteral(d) + QLatin1Char(')'));
  // Both bounds are inclusive: midnight of 1 February counts, noon of 31 December does not.
  EXPECT_EQ(Conn->Scalar(QStringLiteral("SELECT count(*) FROM dates WHERE ") +
                         SqlDateRangeCond(QStringLiteral("d"), At(2024, 1, 1), At(2024, 2, 1))),
            QStringLiteral("3"));
  // Equal bounds become one equality, so only the row at exactly midnight of 1 January is found,
  // not the whole day.
  EXPECT_EQ(Conn->Scalar(QStringLiteral("SELECT count(*) FROM dates WHERE ") +
                         SqlDateRangeCond(QStringLiteral("d"), At(2024, 1, 1), At(2024, 1, 1))),
            QStringLiteral("1"));
}

}  // namespace

namespace {

// A sum grouped as text on the server reads as the list's column beside it.
TEST_F(SqlLiteralDb, MoneyTextReadsAsTheListsSums) {
  const struct {
    const char* Value;
    const char* Text;
  } cases[] = {{"4200", "4\u00A0200,00"}, {"1234567.505", "1\u00A0234\u00A0567,51"}, {"-0.5", "-0,50"}, {"0", "0,00"}};
  for (const auto& c : cases)
    EXPECT_EQ(SelectAlone(SqlMoneyTextExpr(QStringLiteral("%1::numeric(19,4)").arg(QLatin1String(c.Value))), c.Value), U(c.Text)) << c.Value;
  // A NULL sum gives no text instead of 0,00.
  EXPECT_EQ(SelectAlone(SqlMoneyTextExpr(QStringLiteral("NULL::numeric(19,4)")), "NULL"), QString());
}

}  // namespace
