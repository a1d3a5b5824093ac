// The rows a benchmark compares before timing: a value differing by a null or in its third
// decimal makes the two sides differ; one value read as a float and as a numeric does not.
#include "AmbQuery.h"
#include "TestDatabase.h"
#include "Verdict.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// RowsText looks the fields up by name, so a statement passed here has to name its columns n, d
// and t.
QStringList Rows(const char* Select) {
  amb::test::OpenCurrentOnTest();
  TAmbQuery q;
  q.SQL().SetText(QString::fromUtf8(Select));
  q.Open();
  return amb::bench::RowsText(&q, {QStringLiteral("n"), QStringLiteral("d"), QStringLiteral("t")});
}

TEST(Verdict, RowsTextIsExact) {
  // An empty text leaves nothing after the last bar while a null gives "-", so the two stay apart.
  // The sum of 0.1 and 0.2 as floats keeps all its 17 digits, which shows that nothing is rounded
  // on the way.
  const struct {
    const char* Select;
    const char* Text;
  } cases[] = {
      {"SELECT 1.005::numeric(15,3) AS n, DATE '2026-03-01' AS d, ' a ' AS t", "1.005|2026-03-01|a"},
      {"SELECT 1.50::numeric(15,2) AS n, NULL::date AS d, NULL::text AS t", "1.5|-|-"},
      {"SELECT 1.5::float8 AS n, NULL::date AS d, '' AS t", "1.5|-|"},
      {"SELECT 0.1::float8 + 0.2::float8 AS n, NULL::date AS d, '' AS t", "0.30000000000000004|-|"},
      {"SELECT NULL::numeric AS n, NULL::date AS d, '' AS t", "-|-|"},
      {"SELECT 0::numeric AS n, NULL::date AS d, '' AS t", "0|-|"},
      {"SELECT -12.3400::numeric AS n, NULL::date AS d, '' AS t", "-12.34|-|"},
  };
  for (const auto& c : cases) EXPECT_EQ(Rows(c.Select), QStringList{QString::fromUtf8(c.Text)}) << c.Select;
}

TEST(Verdict, SidesDifferingByANullOrAThirdDecimalAreRefused) {
  // The sides read "-|-|" and "0|-|": a missing sum is not a zero sum.
  EXPECT_THROW(amb::bench::CheckSameRows(QStringLiteral("sheet"), Rows("SELECT NULL::numeric AS n, NULL::date AS d, '' AS t"),
                                         Rows("SELECT 0::numeric AS n, NULL::date AS d, '' AS t")),
               std::runtime_error);
  // Both values would read 2.00 at two decimals, so a comparison rounded to money would let them
  // pass as equal.
  EXPECT_THROW(amb::bench::CheckSameRows(QStringLiteral("sheet"), Rows("SELECT 2.004::numeric AS n, NULL::date AS d, '' AS t"),
                                         Rows("SELECT 2.001::numeric AS n, NULL::date AS d, '' AS t")),
               std::runtime_error);
  // The float 2.5 and the numeric 2.50 both become "2.5", so the type and the trailing zero do not
  // matter.
  EXPECT_NO_THROW(amb::bench::CheckSameRows(QStringLiteral("sheet"), Rows("SELECT 2.5::float8 AS n, NULL::date AS d, '' AS t"),
                                            Rows("SELECT 2.50::numeric AS n, NULL::date AS d, '' AS t")));
}

}  // namespace
