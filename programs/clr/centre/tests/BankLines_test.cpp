// Marked statement lines shared out between operators.
#include "BankLines.h"

#include <gtest/gtest.h>

namespace {

// Checks the split of statement lines between operators and the UPDATE statements made from it;
// Shares reduces a split to its sizes, so 7 lines and 3 users read as "2,2,3".
QString Shares(int Lines, int Users) {
  QList<int> lines, users;
  for (int i = 1; i <= Lines; ++i) lines << i;
  for (int i = 1; i <= Users; ++i) users << 100 + i;
  QStringList out;
  for (const QList<int>& s : SplitLinesBetweenOperators(lines, users)) out << QString::number(s.size());
  return out.join(QLatin1Char(','));
}

TEST(SplitLinesBetweenOperators, TheLastUserTakesTheRest) {
  // Two lines for three users give 1,1,0, not 0,0,2: here a share is at least one line while lines
  // remain.
  const struct {
    int Lines, Users;
    const char* Shares;
  } cases[] = {{7, 3, "2,2,3"}, {6, 3, "2,2,2"}, {2, 3, "1,1,0"}, {1, 1, "1"}, {0, 2, "0,0"}};
  for (const auto& c : cases) EXPECT_EQ(Shares(c.Lines, c.Users), QString::fromLatin1(c.Shares)) << c.Lines << "/" << c.Users;
  const auto sql = OperatorSharesSql(SplitLinesBetweenOperators({11, 12, 13}, {5, 6}), {5, 6});
  EXPECT_EQ(sql.join(QLatin1Char(' ')),
            QStringLiteral("UPDATE BANKDORDER SET OperCode=5 WHERE code IN (11); UPDATE BANKDORDER SET OperCode=6 WHERE code IN (12,13);"));
}

}  // namespace
