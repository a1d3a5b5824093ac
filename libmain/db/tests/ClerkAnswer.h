// What a clerk with a client of his own gets from the server: the statements run in a
// transaction that is rolled back; the last one's first value, or "refused" when the server
// refused (a right, or a policy that lets no such row be written).
#pragma once

#include "PgConnection.h"
#include <QtCore/QStringList>

namespace amb::test {

inline QString ClerkAnswer(amb::pg::PgConnection& Clerk, const QStringList& Statements) {
  Clerk.Exec(QStringLiteral("BEGIN"));
  QString answer;
  try {
    for (qsizetype i = 0; i + 1 < Statements.size(); ++i) Clerk.Exec(Statements[i]);
    answer = Clerk.Scalar(Statements.back());
  } catch (const EPgError& e) {
    const bool refusal = e.SqlState() == QLatin1String("42501") || e.Message().contains(QLatin1String("row-level security"));
    answer = refusal ? QStringLiteral("refused") : e.Message();
  }
  Clerk.Exec(QStringLiteral("ROLLBACK"));
  return answer;
}

}  // namespace amb::test
