/*
 * Pins the rounding, comparison, name, FTP address and settings helpers of AmbUtils to fixed
 * answers. Most tests walk a local table of rows, call a helper for each row and stream the row's
 * input into the failure text, so a broken row names itself. The parsers answer through reference
 * arguments, so their table loops prefill the outputs with junk and would notice one left
 * unwritten. ParseFtpUrl also depends on the global FtpUrlKeepDirSlash, which its test sets per
 * row and puts back to false at the end.
 */
#include "AmbError.h"
#include "AmbUtils.h"
#include <QtCore/QSysInfo>
#include <gtest/gtest.h>

namespace {

// A negative number of decimals rounds to the left of the point: with -2, 1250 becomes 1300, and
// truncating 1299 gives 1200. A double holds 1.005 slightly below its decimal value, yet the table
// wants 1.01, so the representation error has to be absorbed before the digit is chosen.
TEST(AmbUtils, RoundToDecimalsPushesHalvesAwayAndTruncatesTowardZero) {
  struct Row { int decimals; bool truncate; double x; double expected; };
  const Row rows[] = {
      {2, false, 2.345, 2.35},   {2, false, -2.345, -2.35}, {2, true, 2.349, 2.34},   {-2, false, 1250, 1300},
      {-2, false, -1250, -1300}, {-2, true, 1299, 1200},    {2, false, 1.005, 1.01},  {0, false, 2.5, 3},
      {0, false, -2.5, -3},      {2, true, 2.29, 2.29},     {3, false, 0.0004, 0},    {2, false, 2.344, 2.34},
      // the float error just below a whole number must not cost a cent on the negative side
      {2, true, -2.29, -2.29},   {-1, true, -30.0, -30},
  };
  // The tolerance forgives only the binary form of the answer; a wrong digit even at three
  // decimals would be off by 0.001.
  for (const Row& r : rows)
    EXPECT_NEAR(RoundToDecimals(r.decimals, r.truncate, r.x), r.expected, 1e-9)
        << r.decimals << (r.truncate ? " trunc " : " round ") << r.x;
}

// Puts two rounding rules side by side. RoundHalfAway sends halves away from zero and RoundToWhole
// sends them to the even neighbour, so 2.5 gives 3 and 2, while 1.5 gives 2 in both. A value a
// hair below the half, 2.49999999999, still counts as a half for RoundHalfAway, but 2.4999 goes
// down to 2.
TEST(AmbUtils, RoundHalfAwayAndRoundToWhole) {
  struct Row { double x; std::int64_t away; double whole; };
  const Row rows[] = {
      {0.5, 1, 0}, {-0.5, -1, -0}, {1.5, 2, 2}, {2.5, 3, 2}, {-2.5, -3, -2},
      {2.49999999999, 3, 2}, {2.4999, 2, 2}, {2.6, 3, 3}, {-2.6, -3, -3},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(RoundHalfAway(r.x), r.away) << r.x;
    // Exact comparison is enough because small whole numbers are exact in a double, and a result
    // of -0.0 would still equal 0.
    EXPECT_EQ(RoundToWhole(r.x), r.whole) << r.x;
  }
  // 1e19 lies above the int64 maximum of about 9.22e18, so the call must raise instead of
  // returning a meaningless integer.
  EXPECT_THROW(RoundHalfAway(1e19), EOverflow);
  // Both values are rounded before they are compared: 1.005 and 1.01 meet at 1.01, while 1.004 and
  // 1.005 part into 1.00 and 1.01 although they lie closer together.
  EXPECT_TRUE(SameRounded(2, 1.005, 1.01));
  EXPECT_FALSE(SameRounded(2, 1.004, 1.005));
  EXPECT_TRUE(FloatsNear(1e-10, 1.0, 1.0 + 5e-11));
  EXPECT_FALSE(FloatsNear(1e-10, 1.0, 1.0 + 1e-9));
}

// The operand comes before the base: "%" takes arg percent of base, so 10 of 250 is 25, and "/"
// divides base by arg, so 10 by 4 is 2.5. "=" answers arg itself. The rows with "+" and an empty
// operator return the base unchanged.
TEST(AmbUtils, ApplyOperation) {
  struct Row { const char* op; double arg, base, expected; };
  const Row rows[] = {{"%", 10, 250, 25}, {"*", 3, 2.5, 7.5}, {"=", 7, 100, 7}, {"/", 4, 10, 2.5}, {"+", 4, 10, 10}, {"", 4, 10, 10}};
  for (const Row& r : rows) EXPECT_DOUBLE_EQ(ApplyOperation(QString::fromLatin1(r.op), r.arg, r.base), r.expected) << r.op;
  EXPECT_THROW(ApplyOperation(QStringLiteral("/"), 0, 10), EZeroDivide);
}

// Integers of different widths match each other, and so do doubles and currency, but a match never
// crosses kinds in these rows: 1 differs from 1.0, and a date differs from its own double value.
// Null matches Null but not an empty Variant.
TEST(AmbUtils, VarsMatchComparesWithinKindGroupsOnly) {
  const TDateTime d = TDateTime::EncodeDate(2005, 3, 5);
  struct Row { const char* name; Variant a, b; bool match; };
  // 4294967295 does not fit a signed 32-bit integer, so that row fails if integers are narrowed
  // before the comparison. The Cyrillic row needs case folding beyond ASCII.
  const Row rows[] = {
      {"int/int64", Variant(5), Variant(std::int64_t{5}), true},
      {"smallint/word", Variant::OfInt(7, varSmallint), Variant::OfInt(7, varWord), true},
      {"longword/int64 big", Variant::OfInt(4294967295LL, varLongWord), Variant(std::int64_t{4294967295LL}), true},
      {"int differs", Variant(5), Variant(6), false},
      {"double/currency", Variant(1.25), Variant(Currency::Parse(QStringLiteral("1.25"))), true},
      {"double within 1e-10", Variant(1.0), Variant(1.0 + 5e-11), true},
      {"double beyond 1e-10", Variant(1.0), Variant(1.0 + 1e-9), false},
      {"text ignoring case", Variant("Иванов ёлка"), Variant::OleStr(QStringLiteral("ИВАНОВ ЁЛКА")), true},
      {"text differs", Variant("abc"), Variant("abd"), false},
      {"dates", Variant(d), Variant(TDateTime::EncodeDate(2005, 3, 5)), true},
      {"dates differ", Variant(d), Variant(d.AddDays(1)), false},
      {"int/double", Variant(1), Variant(1.0), false},
      {"text/int", Variant("1"), Variant(1), false},
      {"date/double", Variant(d), Variant(d.Value()), false},
      {"null/null", Variant::Null(), Variant::Null(), true},
      {"null/empty", Variant::Null(), Variant(), false},
      {"bool/bool", Variant(true), Variant(true), true},
      {"bool/int", Variant(true), Variant(1), false},
  };
  for (const Row& r : rows) EXPECT_EQ(VarsMatch(r.a, r.b), r.match) << r.name;
  // The list search follows the same kind rules: text ignores case, while integer 2 finds neither
  // 2.0 nor "2". An empty list matches nothing.
  EXPECT_TRUE(VarIsOneOf(Variant("b"), {Variant("A"), Variant("B")}));
  EXPECT_FALSE(VarIsOneOf(Variant(2), {Variant(1), Variant(2.0), Variant("2")}));
  EXPECT_FALSE(VarIsOneOf(Variant(2), {}));
}

// The decimal mark is the comma, so "12,5" passes and "1.5" does not. A minus counts only in front
// and needs digits after it, and a leading blank is refused rather than trimmed.
TEST(AmbUtils, IsNumericStr) {
  struct Row { const char* s; bool numeric; };
  const Row rows[] = {{"12,5", true},  {"-3", true},   {"007", true},  {"", false},    {"1.5", false},
                      {"12a", false},  {"-", false},   {"1-2", false}, {"1,2,3", false}, {" 1", false}};
  for (const Row& r : rows) EXPECT_EQ(IsNumericStr(QString::fromUtf8(r.s)), r.numeric) << r.s;
}

TEST(AmbUtils, CapitalizeFirstAndPersonNames) {
  // Leading blanks are dropped before the first letter is raised, but the trailing blank stays.
  EXPECT_EQ(CapitalizeFirst(QStringLiteral("  ёжик в тумане ")), QStringLiteral("Ёжик в тумане "));
  EXPECT_EQ(CapitalizeFirst(QStringLiteral("   ")), QString());

  struct Row { const char* full; const char* surname; const char* name; const char* patronymic; const char* initials; };
  // Runs of blanks act as one separator and a fourth word is dropped. A missing part gives an
  // empty string and no initial, so a lone surname comes back without a dot.
  const Row rows[] = {
      {"Иванов Иван Петрович", "Иванов", "Иван", "Петрович", "Иванов И. П."},
      {"  Иванов  Иван   Петрович  ", "Иванов", "Иван", "Петрович", "Иванов И. П."},
      {"Иванов", "Иванов", "", "", "Иванов"},
      {"Иванов Иван", "Иванов", "Иван", "", "Иванов И."},
      {"Оглы Мамед Али Оглы", "Оглы", "Мамед", "Али", "Оглы М. А."},
      {"", "", "", "", ""},
  };
  for (const Row& r : rows) {
    // The junk values show that parts the name lacks are cleared, not left with the caller's old
    // text.
    QString s = QStringLiteral("x"), n = QStringLiteral("x"), p = QStringLiteral("x");
    SplitPersonName(QString::fromUtf8(r.full), s, n, p);
    EXPECT_EQ(s, QString::fromUtf8(r.surname)) << r.full;
    EXPECT_EQ(n, QString::fromUtf8(r.name)) << r.full;
    EXPECT_EQ(p, QString::fromUtf8(r.patronymic)) << r.full;
    EXPECT_EQ(PersonInitials(QString::fromUtf8(r.full)), QString::fromUtf8(r.initials)) << r.full;
  }
  // Parts are trimmed and empty ones skipped, so a missing middle part leaves no double blank.
  EXPECT_EQ(JoinNameParts(QStringLiteral(" Иванов "), QString(), QStringLiteral("Петрович ")), QStringLiteral("Иванов Петрович"));
  EXPECT_EQ(JoinNameParts(QString(), QStringLiteral(" "), QString()), QString());
}

// The answers depend on the machine, so the test checks relations between them instead of fixed
// text.
TEST(AmbUtils, WorkstationFactsComeFromTheHostAndTheLogin) {
  QString user, other = QStringLiteral("x"), domain;
  ASSERT_TRUE(GetWindowsUserInfo(user, other, domain));
  EXPECT_FALSE(user.isEmpty());
  EXPECT_TRUE(other.isEmpty());
  EXPECT_EQ(domain, LocalComputerName());
  EXPECT_EQ(LocalComputerName(), QSysInfo::machineHostName());
}

// The scheme is optional, but "host:21", with neither scheme nor slash, yields empty parts. Extra
// separators stop a split: "a:b:c" stays whole as the user and "host:1:2" as the host. The port
// takes leading digits only, so "21x/d" gives port 21 and directory "x/d".
TEST(AmbUtils, ParseFtpUrl) {
  struct Row { const char* url; bool keepSlash; const char* host; const char* user; const char* password; const char* port; const char* dir; };
  const Row rows[] = {
      {"ftp://user:pw@ftp.example.ru:2121/pub/upd", false, "ftp.example.ru", "user", "pw", "2121", "pub/upd"},
      {"ftp://user:pw@ftp.example.ru:2121/pub/upd", true, "ftp.example.ru", "user", "pw", "2121", "/pub/upd"},
      {"ftp.example.ru/pub", false, "ftp.example.ru", "", "", "", "pub"},
      {"ftp://ftp.example.ru", false, "ftp.example.ru", "", "", "", ""},
      {"ftp://ftp.example.ru", true, "ftp.example.ru", "", "", "", "/"},
      {"ftp://anon@host/", false, "host", "anon", "", "", ""},
      {"ftp://a:b:c@host/d", false, "host", "a:b:c", "", "", "d"},
      {"ftp://a@b@host/d", false, "a@b@host", "", "", "", "d"},
      {"ftp://host:1:2/d", false, "host:1:2", "", "", "", "d"},
      {"ftp://host:21x/d", false, "host", "", "", "21", "x/d"},
      {"host:21", false, "", "", "", "", ""},
      {"", false, "", "", "", "", ""},
  };
  for (const Row& r : rows) {
    // With the flag on, the directory keeps its leading slash, and an address without a path
    // answers "/" instead of an empty string.
    FtpUrlKeepDirSlash = r.keepSlash;
    QString host = QStringLiteral("?"), user = QStringLiteral("?"), password = QStringLiteral("?"),
            port = QStringLiteral("?"), dir = QStringLiteral("?");
    ParseFtpUrl(QString::fromUtf8(r.url), host, user, password, port, dir);
    const auto where = std::string(r.url) + (r.keepSlash ? " keep" : "");
    EXPECT_EQ(host, QString::fromUtf8(r.host)) << where;
    EXPECT_EQ(user, QString::fromUtf8(r.user)) << where;
    EXPECT_EQ(password, QString::fromUtf8(r.password)) << where;
    EXPECT_EQ(port, QString::fromUtf8(r.port)) << where;
    EXPECT_EQ(dir, QString::fromUtf8(r.dir)) << where;
  }
  // The flag is global, so it is reset here whatever the last row of the table leaves in it.
  FtpUrlKeepDirSlash = false;
}

// -1 counts as a true flag just as 1 does. A part that is no number gives false or 0 without
// stopping the rest: "x:y:7" still delivers the 7.
TEST(AmbUtils, ParseColonSeparatedSettings) {
  struct Row { const char* text; bool flag; int a, b; };
  const Row rows[] = {{"1:10:20", true, 10, 20}, {"0:5", false, 5, 0}, {"x:y:7", false, 0, 7}, {"", false, 0, 0}, {"-1::3", true, 0, 3}};
  for (const Row& r : rows) {
    // Starting from the opposite flag makes an output that was never written fail the check.
    bool flag = !r.flag;
    int a = -99, b = -99;
    ParseFlagIntInt(QString::fromUtf8(r.text), flag, a, b);
    EXPECT_EQ(flag, r.flag) << r.text;
    EXPECT_EQ(a, r.a) << r.text;
    EXPECT_EQ(b, r.b) << r.text;
  }
  QString s1, s2, s3;
  int n = -1;
  // The number stands second in the text but is the last argument of the call.
  ParseTextIntTextText(QStringLiteral("сервер:21:логин:пароль"), s1, s2, s3, n);
  EXPECT_EQ(s1, QStringLiteral("сервер"));
  EXPECT_EQ(n, 21);
  EXPECT_EQ(s2, QStringLiteral("логин"));
  EXPECT_EQ(s3, QStringLiteral("пароль"));
  // The variables still hold the previous answers, so the short text proves that absent parts are
  // reset.
  ParseTextIntTextText(QStringLiteral("a:b"), s1, s2, s3, n);
  EXPECT_EQ(s1, QStringLiteral("a"));
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(s2.isEmpty());
  EXPECT_TRUE(s3.isEmpty());
}

TEST(AmbUtils, BalanceQtyPriceSumFillsTheMissingValue) {
  struct Row { const char* qty; const char* price; const char* sum; const char* newPrice; const char* newSum; };
  const Row rows[] = {
      {"3", "2.5", "0", "2.5", "7.5"},          // price given: the sum follows
      {"3", "0", "10", "3.3333", "10"},          // no price: it comes from the sum
      {"3", "0.008", "10", "3.3333", "10"},      // a price below 0.009 counts as none
      {"-2", "0", "10", "-5", "10"},
      {"0", "2.5", "7.5", "2.5", "0"},           // no quantity: the sum is cleared
      {"0", "0.005", "7.5", "0.005", "7.5"},     // ... unless there is no price either
      {"0.0004", "2.5", "7.5", "2.5", "0"},
      {"1.5", "0.015", "0", "0.015", "0.0225"},
  };
  for (const Row& r : rows) {
    Currency price = Currency::Parse(QString::fromLatin1(r.price)), sum = Currency::Parse(QString::fromLatin1(r.sum));
    BalanceQtyPriceSum(Quantity::Parse(QString::fromLatin1(r.qty)), price, sum);
    EXPECT_EQ(price.ToString(), QString::fromLatin1(r.newPrice)) << r.qty << " " << r.price << " " << r.sum;
    EXPECT_EQ(sum.ToString(), QString::fromLatin1(r.newSum)) << r.qty << " " << r.price << " " << r.sum;
  }
}

}  // namespace
