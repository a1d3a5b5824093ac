/*
 * Compares the SQL text built by the literal writers, condition builders and expression builders
 * with exact expected strings, without a server. Most tests are tables of named rows: the builder
 * calls run while a table is being set up, and a loop then compares the rows, carrying on after a
 * mismatch. Inputs that must be refused are checked apart from the tables, because an exception
 * during set-up would end the test before any row was compared. The tests share no state and can
 * run in any order. The expected texts hold only together with the session settings checked near
 * the end, since dates are written month first.
 */
#include "AmbError.h"
#include "SqlUtils.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>

// An inline function with external linkage: if this file and SqlLiteral_db_test.cpp are linked
// into one program, both definitions must stay identical. U and At below are local to their file
// and free of that rule.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Gives midnight when the time is left out, the case in which the date writer drops the time part.
TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
  return TDateTime::Combine(TDateTime::EncodeDate(y, m, d), TDateTime::EncodeTime(h, n, s, ms));
}

// actual already holds the finished text when the row is built; expected is UTF-8 and is decoded
// only for the comparison.
struct TextRow {
  const char* name;
  QString actual;
  const char* expected;
};

// Failures are reported at this one place for each table, so the row name is what leads back to
// the case. A null QString equals an empty one here, so an expected "" accepts both.
void CheckRows(std::initializer_list<TextRow> rows) {
  for (const TextRow& r : rows) EXPECT_EQ(r.actual, U(r.expected)) << r.name;
}

TEST(SqlUtils, LiteralWriters) {
  CheckRows({
      {"str", SqlStrLiteral(U("O'Neil")), "'O''Neil'"},
      {"str empty", SqlStrLiteral(QString()), "''"},
      {"str backslash", QuoteSqlStr(QStringLiteral("a\\'b")), "'a\\''b'"},
      {"int", SqlIntLiteral(-5), "-5"},
      {"int alias", SqlIntStr(std::numeric_limits<int>::min()), "-2147483648"},
      {"int64", SqlInt64Literal(INT64_MIN), "-9223372036854775808"},
      {"bool", SqlBoolLiteral(true) + SqlBoolLiteral(false), "10"},
      {"float 12.5", SqlFloatLiteralDec(3, 12.5), "12.5"},
      {"float 3", SqlFloatLiteralDec(3, 3.0), "3"},
      {"float rounds", SqlFloatLiteral(1.23456), "1.235"},
      {"float tiny", SqlFloatLiteral(-1e-300), "0"},
      {"float no exponent", SqlFloatLiteral(1.5e17), "150000000000000000"},
      {"curr", SqlCurrLiteral(Currency::Parse(QStringLiteral("1.2349"))), "1.23"},
      {"curr whole", SqlMoneyLiteral(Currency::FromInt(3)), "3"},
      {"curr half away", SqlCurrLiteral(Currency::Parse(QStringLiteral("-1.005"))), "-1.01"},
      {"curr tiny", SqlCurrLiteral(Currency::Parse(QStringLiteral("-0.0049"))), "0"},
      {"curr max", SqlCurrLiteral(Currency::FromRaw(INT64_MAX)), "922337203685477.58"},
      {"curr min", SqlCurrLiteral(Currency::FromRaw(INT64_MIN)), "-922337203685477.58"},
      {"date zero", SqlDateLiteral(TDateTime()), "NULL"},
      {"date midnight", SqlDateLiteral(At(2024, 3, 15)), "'03/15/2024'"},
      {"date time", SqlDateTimeLiteral(At(2024, 3, 15, 14, 5, 9, 120)), "'03/15/2024 14:05:09.120'"},
      {"time only", SqlDateLiteral(TDateTime::EncodeTime(14, 5, 9, 120)), "'12/30/1899 14:05:09.120'"},
      {"before epoch", SqlDateLiteral(At(1800, 6, 15, 12, 30)), "'06/15/1800 12:30:00.000'"},
      {"first day", SqlDateLiteral(At(1, 1, 1)), "'01/01/0001'"},
      {"last moment", SqlDateLiteral(At(9999, 12, 31, 23, 59, 59, 999)), "'12/31/9999 23:59:59.999'"},
  });
  // A zero character is refused and not cut off or passed on.
  EXPECT_THROW(SqlStrLiteral(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), EAmbError);
  // NaN and the infinities have no form as a plain decimal number, so the writer throws instead of
  // sending a word the server would take for a name.
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
    EXPECT_THROW(SqlFloatLiteral(bad), EAmbError) << bad;
  // Days are counted from 1899-12-30. -693594 is the day before 0001-01-01 and 2958466 the day
  // after 9999-12-31, so both stand just outside the two limits written successfully above.
  for (double bad : {std::nan(""), 1e300, -693594.0, 2958466.0})
    EXPECT_THROW(SqlDateLiteral(TDateTime(bad)), EAmbError) << bad;
}

// The Variant's type picks the writer. 9007199254740993 is 2^53 + 1, which a double cannot hold,
// so it shows that integers do not pass through one. Currency gets three decimals here, not the
// two of SqlCurrLiteral: 1.2345 becomes 1.235. An array that is not bytes, like empty bytes, gives
// an empty text and not NULL, and the list writer skips such an entry. In an array of integers
// only the low byte counts: 258 is 0102 hex and is written as 02.
TEST(SqlUtils, VariantLiterals) {
  // Contains a zero byte, a quote and a backslash, which are harmless once written as hex digits.
  const QByteArray bytes = QByteArray::fromHex("00ff275c");
  CheckRows({
      {"empty", SqlVarLiteral(Variant()), "NULL"},
      {"null", SqlVarLiteral(Variant::Null()), "NULL"},
      {"int64", SqlVarLiteral(Variant(std::int64_t(9007199254740993))), "9007199254740993"},
      {"byte", SqlVarLiteral(Variant::OfInt(255, varByte)), "255"},
      {"smallint", SqlVarLiteral(Variant::OfInt(-7, varSmallint)), "-7"},
      {"double", SqlVarLiteral(Variant(2.0 / 3)), "0.667"},
      {"single", SqlVarLiteral(Variant::OfFloat(0.5, varSingle)), "0.5"},
      {"currency", SqlVarLiteral(Variant(Currency::Parse(QStringLiteral("1.2345")))), "1.235"},
      {"currency max", SqlVarLiteral(Variant(Currency::FromRaw(INT64_MAX))), "922337203685477.581"},
      {"date", SqlVarLiteral(Variant(At(2024, 3, 15))), "'03/15/2024'"},
      {"string", SqlVarLiteral(Variant(U("Ёж'"))), "'Ёж'''"},
      {"olestr", SqlVarLiteral(Variant::OleStr(QStringLiteral("x"))), "'x'"},
      {"empty string", SqlVarLiteral(Variant(QString())), "''"},
      {"empty string or null", SqlVarLiteralOrNull(Variant(QString())), "NULL"},
      {"int or null", SqlVarLiteralOrNull(Variant(0)), "0"},
      {"bool", SqlVarLiteral(Variant(true)), "1"},
      {"bytes", SqlVarLiteral(Variant(bytes)), "'\\x00FF275C'::bytea"},
      {"other array", SqlVarLiteral(Variant::Array({Variant(1)})), ""},
      {"binary null", SqlBinaryLiteral(Variant::Null()), "NULL"},
      {"binary empty", SqlBinaryLiteral(Variant(QByteArray())), ""},
      {"binary of a string", SqlBinaryLiteral(Variant(QStringLiteral("x"))), ""},
      {"binary of integers", SqlBinaryLiteral(Variant::Array({Variant(1), Variant(258)})), "'\\x0102'::bytea"},
      {"list", SqlVarListLiteral({Variant(1), Variant(QByteArray()), Variant(QStringLiteral("a")), Variant::Null()}), "1,'a',NULL"},
      {"list empty", SqlVarListLiteral({}), ""},
      {"int array", SqlIntArrayLiteral({3, -1, 2147483647}), "'{3,-1,2147483647}'::int[]"},
      {"int array empty", SqlIntArrayLiteral({}), "'{}'::int[]"},
  });
}

// There are two layers. SqlLikeEscape protects characters with a meaning in LIKE; SqlLikeCond then
// quotes the finished pattern as a string and names the backslash as escape character. SqlLikeCond
// does not escape wildcards itself: O'% keeps its % and only the quote is doubled. C++ doubles
// each backslash once more, so the four in the first expected text stand for two.
TEST(SqlUtils, LikeHelperEscapesByMode) {
  CheckRows({
      {"literal path", SqlLikeEscape(QStringLiteral("01\\02\\"), TLikeMode::Literal), "01\\\\02\\\\"},
      {"literal wildcards", SqlLikeEscape(QStringLiteral("a%b_c"), TLikeMode::Literal), "a\\%b\\_c"},
      {"pattern keeps wildcards", SqlLikeEscape(QStringLiteral("a%b_c\\"), TLikeMode::Pattern), "a%b_c\\\\"},
      {"cond", SqlLikeCond(QStringLiteral("Code"), QStringLiteral("O'%")), "Code LIKE 'O''%' ESCAPE '\\'"},
      {"cond ilike", SqlLikeCond(QStringLiteral("Code"), QStringLiteral("x%"), true), "Code ILIKE 'x%' ESCAPE '\\'"},
  });
}

TEST(SqlUtils, ConditionBuilders) {
  // a lies before b, which the reversed range row relies on.
  const TDateTime a = At(2024, 1, 1), b = At(2024, 1, 31);
  QString where;
  // An empty condition adds nothing, so the next one becomes the first and gets no AND in front;
  // only the third call joins two parts.
  AppendAndCond(where, QString());
  AppendAndCond(where, QStringLiteral("a=1"));
  AppendAndCond(where, QStringLiteral("b=2"));
  // A zero date leaves that side of the range open, and reversed bounds are written as given, not
  // swapped. In a text match outer stars become %, the value is trimmed and uppercased here and
  // the column on the server; a value of stars alone sets no condition. The delimited form keeps
  // empty pieces, so "a,b'c," yields three values, while the token form trims and drops them. One
  // value gives an equality, several give IN, none gives an empty text.
  CheckRows({
      {"and", where, "a=1 AND b=2"},
      {"range none", SqlDateRangeCond(QStringLiteral("D"), TDateTime(), TDateTime()), ""},
      {"range from", SqlDateRangeCond(QStringLiteral("D"), a, TDateTime()), "('01/01/2024'<=D)"},
      {"range to", SqlDateRangeCond(QStringLiteral("D"), TDateTime(), b), "(D<='01/31/2024')"},
      {"range equal", SqlDateRangeCond(QStringLiteral("D"), a, a), "('01/01/2024'=D)"},
      {"range both", SqlDateRangeCond(QStringLiteral("D"), a, b), "('01/01/2024'<=D AND D<='01/31/2024')"},
      {"range reversed", SqlDateRangeCond(QStringLiteral("D"), b, a), "('01/31/2024'<=D AND D<='01/01/2024')"},
      {"match star", SqlTextMatchCond(QStringLiteral("F"), QStringLiteral(" * "), true), ""},
      {"match two stars", SqlTextMatchCond(QStringLiteral("F"), QStringLiteral("**"), true), ""},
      {"match eq", SqlTextMatchCond(QStringLiteral("F"), QStringLiteral(" abc "), false), "(UPPER(F) = 'ABC')"},
      {"match prefix", SqlTextMatchCond(QStringLiteral("F"), U("ёж*"), true), "(UPPER(F) LIKE 'ЁЖ%' ESCAPE '\\')"},
      {"match both", SqlTextMatchCond(QStringLiteral("F"), QStringLiteral("*a\\b%*"), false), "(UPPER(F) LIKE '%A\\\\B%%' ESCAPE '\\')"},
      {"in list one", SqlEqOrInList({QStringLiteral("x")}), "='x'"},
      {"in list more", SqlEqOrInList({QStringLiteral("x"), QStringLiteral("O'N")}), " IN ('x','O''N')"},
      {"in list none", SqlEqOrInList({}), ""},
      {"delimited one", SqlEqOrInDelimited(QStringLiteral("x"), QString()), "='x'"},
      {"delimited more", SqlEqOrInDelimited(QStringLiteral("a,b'c,"), QString()), " IN ('a','b''c','')"},
      {"delimited own delim", SqlEqOrInDelimited(QStringLiteral("a;b"), QStringLiteral(";")), " IN ('a','b')"},
      {"delimited none", SqlEqOrInDelimited(QString(), QString()), ""},
      {"tokens one", SqlEqOrInTrimmedTokens(QStringLiteral(" x ;"), QLatin1Char(';')), " ='x'"},
      {"tokens more", SqlEqOrInTrimmedTokens(QStringLiteral("a; ;b "), QLatin1Char(';')), " IN ('a','b')"},
      {"tokens none", SqlEqOrInTrimmedTokens(QStringLiteral(" ; "), QLatin1Char(';')), ""},
  });
}

// A star at an end of a value asks for the mask of that side, while the two flags add masked
// variants beside the equality: "ab" with both flags and _ masks yields the equality and three
// ILIKE parts joined by OR.
TEST(SqlUtils, MatchListCondition) {
  // An empty delim takes values as a single value, and maxLen 0 sets no limit. With maxLen 3,
  // abcdef* is cut to abc before the mask is added, giving 'abc%'. If the mask is empty, the star
  // is removed and ab* becomes a plain equality. In the list a;b*;;* the empty piece and the lone
  // star add nothing, so two conditions remain.
  struct Row {
    const char* name;
    const char* alias;
    const char* values;
    const char* delim;
    const char* leftMask;
    const char* rightMask;
    bool leftWild, rightWild;
    int maxLen;
    const char* expected;
  } rows[] = {
      {"prefix by star", "", "ab*", "", "", "%", false, false, 0, "((Name ILIKE 'ab%' ESCAPE '\\'))"},
      {"plain value", "", "ab", "", "", "%", false, false, 0, "((upper(Name)=upper('ab')))"},
      {"alias", "t", "ab", "", "", "", false, false, 0, "((upper(t.Name)=upper('ab')))"},
      {"star alone", "", "*", "", "%", "%", false, false, 0, ""},
      {"both wild", "", "*ab*", "", "%", "%", false, false, 0, "((Name ILIKE '%ab%' ESCAPE '\\'))"},
      {"other masks keep eq", "", "ab", "", "_", "_", true, true, 0,
       "((upper(Name)=upper('ab')) OR (Name ILIKE '_ab' ESCAPE '\\') OR (Name ILIKE 'ab_' ESCAPE '\\') OR "
       "(Name ILIKE '_ab_' ESCAPE '\\'))"},
      {"no mask no wild", "", "ab*", "", "", "", false, false, 0, "((upper(Name)=upper('ab')))"},
      {"list", "", "a;b*;;*", ";", "", "%", false, false, 0,
       "(((upper(Name)=upper('a'))) OR ((Name ILIKE 'b%' ESCAPE '\\')))"},
      {"max len", "", "abcdef*", "", "", "%", false, false, 3, "((Name ILIKE 'abc%' ESCAPE '\\'))"},
      {"quote and backslash", "", "O'N\\*", "", "", "%", false, false, 0, "((Name ILIKE 'O''N\\\\%' ESCAPE '\\'))"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(SqlMatchListCond(U(r.alias), QStringLiteral("Name"), U(r.values), U(r.delim), U(r.leftMask), U(r.rightMask),
                               r.leftWild, r.rightWild, r.maxLen),
              U(r.expected))
        << r.name;
  // Without a field name there is nothing to compare, so the result is empty although a value is
  // given.
  EXPECT_EQ(SqlMatchListCond(QString(), QString(), QStringLiteral("a"), QString(), QString(), QString(), false, false, 0), QString());
}

// The texts are fixed to the character. The right-align expression keeps the last four characters,
// so a longer number loses its front: 12345 would sort as 2345. In the person name only the family
// is not wrapped in COALESCE, so a NULL family makes the whole name NULL. The prefix is empty when
// the schema equals the default one regardless of case.
TEST(SqlUtils, ExpressionBuilders) {
  CheckRows({
      {"join", SqlLeftJoin(QStringLiteral("Emp e"), QStringLiteral("e.Id=d.EmpId")), "LEFT OUTER JOIN Emp e ON e.Id=d.EmpId"},
      {"allref", SqlLeftJoinAllRef(QStringLiteral("a"), QStringLiteral("5"), QStringLiteral("d.K")),
       "LEFT OUTER JOIN AllRef a ON a.CodeSpr=5 AND a.Code=d.K"},
      {"allref bare", SqlLeftJoinAllRef(QString(), QStringLiteral("5"), QStringLiteral("d.K")),
       "LEFT OUTER JOIN AllRef ON CodeSpr=5 AND Code=d.K"},
      {"reference", SqlLeftJoinReference(QStringLiteral("r"), QStringLiteral("d.K")), "LEFT OUTER JOIN Reference r ON r.Code=d.K"},
      {"update name", SqlUpdateNameFromReference(QStringLiteral("Docs"), QStringLiteral("RefName"), QStringLiteral("Docs.RefCode")),
       "UPDATE Docs SET RefName=Ref.Name FROM reference Ref WHERE Ref.Code=Docs.RefCode"},
      {"right align", SqlRightAlignExpr(QStringLiteral("Num"), 4), "RIGHT('    '||RTRIM(CAST(Num AS TEXT)),4)"},
      {"person", SqlPersonNameExpr(QStringLiteral("p.")),
       "RTRIM(p.Family)||' '||RTRIM(COALESCE(p.Name,''))||' '||RTRIM(COALESCE(p.Patronymic,''))"},
      {"isnull int", SqlIsNullExpr(ftInteger, QStringLiteral("x")), "COALESCE(x,0)"},
      {"isnull money", SqlIsNullExpr(ftBCD, QStringLiteral("x")), "COALESCE(x,0)"},
      {"isnull string", SqlIsNullExpr(ftString, QStringLiteral("x")), "COALESCE(x,'')"},
      {"isnull guid", SqlIsNullExpr(ftGuid, QStringLiteral("x")), "COALESCE(CAST(x AS TEXT),'')"},
      {"isnull date", SqlIsNullExpr(ftDateTime, QStringLiteral("x")), "COALESCE(x,TIMESTAMP '1900-01-01')"},
      {"isnull blob", SqlIsNullExpr(ftBlob, QStringLiteral("x")), "x"},
      {"ident", QuoteSqlIdent(QStringLiteral("My\"Tab"), 1), "\"my\"\"tab\""},
      {"ident other style", QuoteSqlIdent(U("Сумма"), 0), "\"сумма\""},
      {"ident empty", QuoteSqlIdent(QString(), 1), ""},
      {"prefix default", SqlObjectPrefix(QStringLiteral("MAIN"), QStringLiteral("main"), 1), ""},
      {"prefix", SqlObjectPrefix(QStringLiteral("Arch"), QStringLiteral("main"), 1), "\"arch\"."},
      {"exec here", SqlExecViaSpSqlExec(QString(), QStringLiteral("SELECT 1")), "SELECT 1"},
  });
  // With an empty server prefix the statement comes back unchanged, as in the last row above; any
  // prefix like this one is refused with an exception.
  EXPECT_THROW(SqlExecViaSpSqlExec(QStringLiteral("\"srv\"."), QStringLiteral("SELECT 1")), EAmbError);
  EXPECT_THROW(QuoteSqlIdent(QStringLiteral("a") + QChar(0), 1), EAmbError);

  // One CASE line, twelve WHEN lines and END make fourteen lines. The count is asserted first
  // because lines[13] is read below.
  const QStringList lines = SqlMonthCaseExpr(QStringLiteral("M"), 0, false, true).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 14);
  EXPECT_EQ(lines[0], QStringLiteral("CASE M"));
  EXPECT_EQ(lines[1], U("WHEN 0 THEN 'янв.'"));
  EXPECT_EQ(lines[12], U("WHEN 11 THEN 'дек.'"));
  EXPECT_EQ(lines[13], QStringLiteral("END"));
  // With 1 as the first month number, 3 is March; with 0, as above, January is 0 and December 11.
  EXPECT_TRUE(SqlMonthCaseExpr(QStringLiteral("M"), 1, true, false).contains(U("WHEN 3 THEN 'Март'")));
  const QString my = SqlMonthYearExpr(QStringLiteral("d"), 1, true, false);
  // The expression starts and ends with a space and puts the month CASE in brackets, so it can be
  // set between other parts of a statement. Only the two ends are compared; the month names are
  // covered by the checks above.
  EXPECT_TRUE(my.startsWith(QStringLiteral(" (CASE CAST(EXTRACT(MONTH FROM d) AS INT)\r\n"))) << my.toStdString();
  EXPECT_TRUE(my.endsWith(QStringLiteral("END) || ' ' || CAST(EXTRACT(YEAR FROM d) AS INT) || '' "))) << my.toStdString();
}

// A type may belong to several classes or to none. Boolean counts as an integer and a guid as a
// string, while ftTimeStamp belongs to none of the five, not even to the dates.
TEST(SqlUtils, FieldTypeClasses) {
  // The letters must be written in the order s, i, f, n, d, because the loop appends them in that
  // order before comparing.
  struct Row {
    TFieldType type;
    const char* classes;  // s string, i integer, f float, n numeric, d date
  } rows[] = {
      {ftString, "s"},  {ftMemo, "s"},     {ftFixedChar, "s"}, {ftWideString, "s"}, {ftGuid, "s"},
      {ftSmallint, "in"}, {ftInteger, "in"}, {ftWord, "in"},   {ftBoolean, "in"},   {ftAutoInc, "in"}, {ftLargeint, "in"},
      {ftFloat, "fn"},  {ftCurrency, "fn"}, {ftBCD, "fn"},     {ftFMTBcd, "fn"},
      {ftDate, "d"},    {ftTime, "d"},      {ftDateTime, "d"},
      {ftBlob, ""},     {ftBytes, ""},      {ftTimeStamp, ""}, {ftUnknown, ""},
  };
  for (const Row& r : rows) {
    // Collecting the answers of the five predicates in one string also catches a predicate that
    // wrongly says yes.
    QString got;
    if (IsStringFieldType(r.type)) got += QLatin1Char('s');
    if (IsIntegerFieldType(r.type)) got += QLatin1Char('i');
    if (IsFloatFieldType(r.type)) got += QLatin1Char('f');
    if (IsNumericFieldType(r.type)) got += QLatin1Char('n');
    if (IsDateFieldType(r.type)) got += QLatin1Char('d');
    EXPECT_EQ(got, QString::fromLatin1(r.classes)) << "field type " << int(r.type);
  }
}

TEST(SqlUtils, SessionSettingsAndErrorNumber) {
  // A line already in the list shows that the settings are appended and leave earlier content
  // alone.
  QStringList lines{QStringLiteral("-- first")};
  AddSessionSettings(lines);
  // The order is part of the check. DateStyle must match the month-first date literals, and
  // transform_null_equals lets a condition written as = NULL find NULL rows.
  EXPECT_EQ(lines, (QStringList{QStringLiteral("-- first"), QStringLiteral("SET DateStyle = 'ISO, MDY'"),
                                QStringLiteral("SET transform_null_equals = on"), QStringLiteral("SET client_encoding = 'UTF8'"),
                                QStringLiteral("SET jit = off"), QStringLiteral("SET lock_timeout = '60s'")}));
  QString message;
  // An exception that carries no server error number gives 0; its text still comes back through
  // message.
  EXPECT_EQ(ErrorNumberOf(EConvertError(U("Ошибка")), message), 0);
  EXPECT_EQ(message, U("Ошибка"));
  // message is reused on purpose: it must be replaced by the new text, not extended. Exceptions
  // from the standard library take this path too.
  EXPECT_EQ(ErrorNumberOf(std::runtime_error("plain"), message), 0);
  EXPECT_EQ(message, QStringLiteral("plain"));
}

}  // namespace

// Types without an SQL counterpart give an empty text, so a caller can recognise them. Boolean is
// SMALLINT, which fits the 1 and 0 written by SqlBoolLiteral, and a plain date gets the same
// TIMESTAMP(3) as a date with time.
TEST(FieldSqlTypeTest, OneTableForScriptsAndWorkingTables) {
  // For text types Size is the length, and 0 leaves the length out. For decimals Size is the
  // number of decimals and Precision the total digits: 2 and 12 give NUMERIC(12,2), and 0 and 0 a
  // bare NUMERIC. Bytes and guids ignore Size.
  struct Case {
    TFieldType Type;
    int Size, Precision;
    const char* Sql;
  } cases[] = {
      {ftString, 20, 0, "VARCHAR(20)"}, {ftWideString, 0, 0, "VARCHAR"}, {ftFixedChar, 3, 0, "CHAR(3)"},
      {ftSmallint, 0, 0, "SMALLINT"}, {ftInteger, 0, 0, "INT"}, {ftWord, 0, 0, "INT"}, {ftBoolean, 0, 0, "SMALLINT"},
      {ftFloat, 0, 0, "FLOAT"}, {ftCurrency, 0, 0, "NUMERIC(19,4)"}, {ftFMTBcd, 2, 12, "NUMERIC(12,2)"},
      {ftBCD, 0, 0, "NUMERIC"}, {ftDate, 0, 0, "TIMESTAMP(3)"}, {ftDateTime, 0, 0, "TIMESTAMP(3)"},
      {ftTime, 0, 0, "TIME"}, {ftBytes, 8, 0, "BYTEA"}, {ftBlob, 0, 0, "BYTEA"}, {ftMemo, 0, 0, "TEXT"},
      {ftAutoInc, 0, 0, "INT GENERATED BY DEFAULT AS IDENTITY"}, {ftLargeint, 0, 0, "BIGINT"}, {ftGuid, 38, 0, "UUID"},
      {ftVariant, 0, 0, ""}, {ftUnknown, 0, 0, ""},
  };
  // The field type's number serves as the label, since the table has no names.
  for (const Case& c : cases) EXPECT_EQ(FieldSqlType(c.Type, c.Size, c.Precision), QString::fromLatin1(c.Sql)) << int(c.Type);
}
