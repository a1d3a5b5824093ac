// The branch code read from the purpose of payment.
#include "AutoPay.h"
#include "PgConnection.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <ostream>

// Checks the automatic distribution proposal from the payment text to the result row. ParseCouCode
// turns a purpose into a branch code, 0 when it finds none; those codes go with the line codes
// into AutoPayProposalSql, and the SQL it returns runs on rows the test has just written. The
// second test needs the test database, while the first works on strings alone.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

TEST(ParseCouCode, ReadsTheBranchCodeAfterEachFormOfTheMarker) {
  // Cyrillic "ЦОУ" with a plain space before the number gives 0, while the listed spellings with
  // Latin letters or a zero are read after a space. The first marker in the text wins, and 123 is
  // accepted where 124 gives 0.
  const struct {
    const char* Text;
    int Code;
  } cases[] = {
      {"ОПЛАТА ЦОУ-7 ЗА МАЙ", 7},
      {"филиал №105", 105},
      {"ЦОУ 12", 0},
      {"за охрану по договору 15 цоу-9", 9},
      {"цoy 3", 3},  // Latin o and y
      {"цоy 4", 4},  // Latin y
      {"цoу 5", 5},  // Latin o
      {"ц0у 6", 6},  // zero
      {"ц0y 8", 8},  // zero and Latin y
      {"филиaл-20", 20},  // Latin a
      {"ЦОУ-123 и ЦОУ-1", 123},
      {"ЦОУ-124", 0},
      {"ЦОУ без номера", 0},
      {"оплата по счету 7", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseCouCode(QString::fromUtf8(c.Text)), c.Code) << c.Text;
}

// One line per result: the purpose's branch against the payer's only agreement elsewhere (4), a
// list sum equal to the remainder (1), no sum match (2, the latest history row), agreements in
// two regions (5), nothing found (6); with ClrOnly only the purpose counts.
TEST(AutoPayProposal, ResultCodesAndProposedRegions) {
  amb::pg::PgConnection c(amb::test::TestDatabase::Instance().ConnInfo());
  c.Exec(QString::fromUtf8(
      "DELETE FROM ClrPay WHERE BnkCode BETWEEN 9201 AND 9205; DELETE FROM BANKDORDER WHERE code BETWEEN 9201 AND 9205;"
      "DELETE FROM ClrAgrHst WHERE AgrCode BETWEEN 9201 AND 9299;"
      "INSERT INTO BANKDORDER (code, IsDeb, SumDeb, SumCre, C_INN, C_Account, Comm) VALUES"
      " (9201, 0, 0, 100, '111', 'A1', 'ОПЛАТА ЦОУ-3'), (9202, 0, 0, 100, '222', 'A2', 'охрана'),"
      " (9203, 0, 0, 100, '333', 'A3', 'охрана'), (9204, 0, 0, 100, '444', 'A4', 'охрана'), (9205, 0, 0, 100, '555', 'A5', 'охрана');"
      "INSERT INTO ClrPay (BnkCode, RegionCode, SumAll, Del) VALUES (9202, 9, 30, 0), (9202, 9, 50, 1);"
      "INSERT INTO ClrAgrHst (RegionCode, AgrCode, HstCode, INN, Account, SqnLstSum, SgnDate, Name) VALUES"
      " (5, 9201, 1, '111', 'A1', 10, '2024-01-01', 'Альфа'),"
      " (6, 9202, 1, '222', 'A2', 70, '2024-01-01', 'Бета'), (6, 9202, 2, '222', 'A2', 90, '2024-03-01', 'Бета'),"
      " (7, 9203, 1, '333', 'A3', 15, '2024-01-01', 'Гамма'), (8, 9203, 2, '333', 'A3', 25, '2024-02-01', 'Гамма'),"
      " (7, 9204, 1, '444', 'A4', 15, '2024-01-01', 'Дельта'), (8, 9205, 1, '444', 'A4', 25, '2024-01-01', 'Дельта');"));
  const QList<int> codes = {9201, 9202, 9203, 9204, 9205};
  QList<int> regions;
  // The regions must stand in the order of the codes, one for each line, so the texts repeat the
  // Comm values inserted above and give 3, 0, 0, 0, 0.
  for (const QString& text : {QString::fromUtf8("ОПЛАТА ЦОУ-3"), QString::fromUtf8("охрана"), QString::fromUtf8("охрана"), QString::fromUtf8("охрана"),
                              QString::fromUtf8("охрана")})
    regions << ParseCouCode(text);
  const auto run = [&](bool ClrOnly) {
    QStringList out;
    // COALESCE is needed because in PostgreSQL joining a NULL region with || would make the whole
    // text NULL.
    for (const QStringList& r : c.Rows(QStringLiteral("SELECT Code || ':' || Res || ':' || COALESCE(ResRegion::text,'-') || ':' ||"
                                                      " ResSum::numeric(19,2) || ':' || SumOst::numeric(19,2) FROM (") +
                                       AutoPayProposalSql(codes, regions, ClrOnly).join(QLatin1Char('\n')) + QStringLiteral(") x ORDER BY Code")))
      out << r.value(0);
    return out.join(QLatin1Char(' '));
  };
  EXPECT_EQ(run(false), QStringLiteral("9201:4:3:100.00:0.00 9202:1:6:70.00:0.00 9203:2:8:100.00:0.00 9204:5:-:0.00:100.00 9205:6:-:0.00:100.00"));
  EXPECT_EQ(run(true), QStringLiteral("9201:0:3:100.00:0.00 9202:-1:-:0.00:70.00 9203:-1:-:0.00:100.00 9204:-1:-:0.00:100.00 9205:-1:-:0.00:100.00"));
  EXPECT_EQ(AutoPayResName(-1), QString::fromUtf8("Совпадений не найдено"));
  EXPECT_EQ(AutoPayResName(6), QString::fromUtf8("Совпадений не найдено"));
}

}  // namespace
