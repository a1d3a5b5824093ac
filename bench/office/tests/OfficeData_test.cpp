// The office data set at its smallest scale: the counts its sizes give, and the same rows from
// two runs into two databases.
#include "OfficeData.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using amb::bench::TOfficeScale;

// The size is a pointer to a member rather than a number, so one row of the table serves whatever
// TOfficeSizes object a test holds: sizes.*Size reads the expected count from it.
struct TCount {
  const char* Table;
  const char* Where;
  int amb::bench::TOfficeSizes::*Size;
};

// A table may stand here twice under different conditions, as bill does, and two tables may share
// one size, as plp and BANKDORDER do.
const TCount kCounts[] = {
    {"Firm", "true", &amb::bench::TOfficeSizes::Firms},
    {"CBCRef", "true", &amb::bench::TOfficeSizes::Cbcs},
    {"buhplan", "true", &amb::bench::TOfficeSizes::Accounts},
    {"BUHPROV", "true", &amb::bench::TOfficeSizes::Entries},
    {"plp", "true", &amb::bench::TOfficeSizes::PayOrders},
    {"BANKDORDER", "true", &amb::bench::TOfficeSizes::PayOrders},
    {"BANKHORDER", "true", &amb::bench::TOfficeSizes::StatementDays},
    {"AmbSedHdr", "true", &amb::bench::TOfficeSizes::ReceivedDays},
    {"KASSORDER", "true", &amb::bench::TOfficeSizes::CashOrders},
    {"bill", "Place = 'P1'", &amb::bench::TOfficeSizes::Invoices},
    {"listblc", "true", &amb::bench::TOfficeSizes::InvoiceLines},
    {"pay", "true", &amb::bench::TOfficeSizes::Payments},
    {"AgrHdr", "true", &amb::bench::TOfficeSizes::Contracts},
    {"EngObj", "true", &amb::bench::TOfficeSizes::Objects},
    {"EngHst", "true", &amb::bench::TOfficeSizes::ObjectStates},
    {"bill", "Place IN ('guard', 'flat')", &amb::bench::TOfficeSizes::GuardBills},
    {"MFCard", "true", &amb::bench::TOfficeSizes::AssetCards},
    {"stordoc", "true", &amb::bench::TOfficeSizes::StockDocs},
    {"storlsn", "true", &amb::bench::TOfficeSizes::StockLines},
    {"storcard", "true", &amb::bench::TOfficeSizes::StockCards},
    {"ZakHdr", "true", &amb::bench::TOfficeSizes::Procurements},
    {"RSPDOC", "true", &amb::bench::TOfficeSizes::AdvanceDocs},
    {"RspMission", "true", &amb::bench::TOfficeSizes::AdvanceReports},
};

// Every table's count, the entries' sum and a digest of their rows.
QStringList Fingerprint(amb::pg::PgConnection& c) {
  // The counts come first and in the order of kCounts, since the test reads item i as the count of
  // kCounts[i]. The digest has to stay last, because the test takes it with back().
  QStringList f;
  for (const TCount& k : kCounts)
    f << c.Scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(QLatin1String(k.Table), QLatin1String(k.Where)));
  // Without ORDER BY KeyProv the server may join the rows in whatever order it reads them, and two
  // equal tables could give different digests.
  f << c.Scalar(QStringLiteral("SELECT SUM(SumPrv)::text FROM BUHPROV"))
    << c.Scalar(QStringLiteral("SELECT md5(string_agg(concat_ws('|', KeyProv, DateReg, Deb, Cre, DebCBC, SumPrv, Table_Id, Doc_Id), ',' ORDER BY KeyProv))"
                               " FROM BUHPROV"));
  return f;
}

TEST(OfficeData, SmallestScaleHasItsCountsAndTwoRunsTheSameRows) {
  const amb::bench::TOfficeSizes sizes = amb::bench::OfficeSizes(TOfficeScale::Smallest);
  QStringList runs[2];
  // Each run fills a database of its own, so the second cannot meet rows the first left.
  for (QStringList& run : runs) {
    const QString name = amb::test::TestDatabase::CreateExtra();
    amb::pg::PgConnection c(amb::test::TestDatabase::AddAlias(name, name, QStringLiteral("postgres")));
    amb::bench::GenerateOffice(c, TOfficeScale::Smallest);
    run = Fingerprint(c);
  }
  // Only the first run is held against the sizes; the second is covered by the comparison of both
  // fingerprints below.
  for (size_t i = 0; i < std::size(kCounts); ++i)
    EXPECT_EQ(runs[0][int(i)].toInt(), sizes.*kCounts[i].Size) << kCounts[i].Table;
  // Two empty digests would also be equal, so the comparison below proves something only once this
  // holds.
  EXPECT_FALSE(runs[0].back().isEmpty());
  EXPECT_EQ(runs[0], runs[1]);
}

TEST(OfficeData, ScalesDivideCountsButNotTheYear) {
  // A tenth of 1000000 entries is 100000, while the 365 statement days and the 12 districts do not
  // shrink with the scale.
  const auto full = amb::bench::OfficeSizes(TOfficeScale::Full), tenth = amb::bench::OfficeSizes(TOfficeScale::Tenth);
  EXPECT_EQ(full.Entries, 1000000);
  EXPECT_EQ(tenth.Entries, 100000);
  EXPECT_EQ(tenth.CashOrders, 25000);
  EXPECT_EQ(tenth.StatementDays, 365);
  EXPECT_EQ(tenth.Districts, 12);
}

}  // namespace
