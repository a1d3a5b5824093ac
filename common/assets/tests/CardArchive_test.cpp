// The literals an exchange archive may carry, and how a row text splits into them.
#include "CardArchive.h"

#include <gtest/gtest.h>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// An accepted value is rewritten: +7 loses its plus, null becomes upper case, and double quotes
// turn into single ones with an inner apostrophe doubled.
TEST(CardArchiveLiterals, ThreeKindsAreWrittenAfreshAnythingElseIsRefused) {
  const struct {
    const char* Value;
    const char* Literal;  // nullptr: refused
  } cases[] = {
      {"NULL", "NULL"},          {"null", "NULL"},       {"12", "12"},           {"-3.5", "-3.5"},      {"+7", "7"},
      {"1.5e3", "1.5e3"},        {".5", ".5"},           {"'a,b'", "'a,b'"},     {"\"x\"", "'x'"},      {"'О''Нил'", "'О''Нил'"},
      {"\"it's\"", "'it''s'"},   {"''", "''"},           {"1e", nullptr},        {".", nullptr},        {"abc", nullptr},
      {"'a'b'", nullptr},        {"1;DROP", nullptr},    {"", nullptr},          {"'open", nullptr},
  };
  for (const auto& c : cases) {
    QString lit;
    const bool ok = ArchiveLiteral(U(c.Value), lit);
    EXPECT_EQ(ok, c.Literal != nullptr) << c.Value;
    // A refused value sets no expectation on what lit holds.
    if (ok && c.Literal) {
      EXPECT_EQ(lit.toStdString(), std::string(c.Literal)) << c.Value;
    }
  }
}

TEST(CardArchiveLiterals, CommasInsideEitherQuoteDoNotSplit) {
  // The apostrophe inside the double quotes opens nothing, so the comma before NULL still splits.
  // Pieces lose their outer spaces but keep their quotes.
  EXPECT_EQ(SplitArchiveValues(U("1, 'a,b' ,\"c,'d\",NULL")), QStringList({U("1"), U("'a,b'"), U("\"c,'d\""), U("NULL")}));
  // The doubled quote leaves the string open, making the next comma part of the value: two pieces,
  // not three.
  EXPECT_EQ(SplitArchiveValues(U("'x'',y',2")), QStringList({U("'x'',y'"), U("2")}));
}

}  // namespace
