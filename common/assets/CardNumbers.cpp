#include "CardNumbers.h"

#include "AmbQuery.h"
#include "BuhSql.h"
#include "Prompter.h"
#include "SqlUtils.h"

#include <QtCore/QStringList>

namespace {

void AppendCond(QString& Cond, const QString& Part) {
  if (Part.isEmpty()) return;
  Cond = Cond.isEmpty() ? Part : Cond + QStringLiteral(" AND ") + Part;
}

}  // namespace

bool NextCardNumber(TAmbQuery* Query, int& Number, int ExcludeCard, bool Strict, const QString& Account, int EmpCode, int Reg,
                    int BudCode, const QString& Place, int OfcNumGen) {
  QString cond = QStringLiteral("OfcKey<>") + SqlIntLiteral(ExcludeCard);
  if (OfcNumGen == 1) {
    if (EmpCode != 0) {
      AppendCond(cond, QStringLiteral("EmpCode=") + SqlIntLiteral(EmpCode));
    } else if (Strict) {
      ShowMessage(QStringLiteral("Не определен МОЛ"));
      return false;
    }
    if (!Account.trimmed().isEmpty()) {
      AppendCond(cond, QStringLiteral("Account=") + SqlStrLiteral(Account.trimmed()));
    } else if (Strict) {
      ShowMessage(QStringLiteral("Не определен балансовый счет"));
      return false;
    }
    if (!Place.trimmed().isEmpty()) AppendCond(cond, QStringLiteral("Place=") + SqlStrLiteral(Place.trimmed()));
    if (BudCode != 0) AppendCond(cond, QStringLiteral("BudCode=") + SqlIntLiteral(BudCode));
    if (Reg != 0) AppendCond(cond, QStringLiteral("Reg=") + SqlIntLiteral(Reg));
    AppendCond(cond, PlanIdCondSql(QStringLiteral("Plan_Id")));
  }
  Query->Close();
  Query->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("COALESCE(MAX(OfcNum),0)+1"), QStringLiteral("FROM MFCard"),
                       QStringLiteral("WHERE ") + cond});
  // A failed query proposes nothing: 1 might well be taken.
  if (!TryRunQuery(Query, true) || Query->IsEmpty()) return false;
  Number = Query->Fields(0)->AsInteger();
  Query->Close();
  return true;
}

int NextInventoryNumber(TAmbQuery* Query, int Reg) {
  // The text is cast only where the pattern has matched: the server may test the conditions of
  // a WHERE in any order.
  const QString value =
      QStringLiteral("CASE WHEN InvNum ~ '^ *[0-9]{1,10} *$' THEN CAST(trim(InvNum) AS NUMERIC) END");
  QString cond = QStringLiteral("(") + value + QStringLiteral(")<2147483647");
  if (Reg != 0) cond = QStringLiteral("Reg=") + SqlIntLiteral(Reg) + QStringLiteral(" AND ") + cond;
  Query->Close();
  Query->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("COALESCE(MAX(") + value + QStringLiteral("),0)+1"),
                       QStringLiteral("FROM MFCard"), QStringLiteral("WHERE ") + cond});
  if (!TryRunQuery(Query, true) || Query->IsEmpty()) return 0;
  const int next = Query->Fields(0)->AsInteger();
  Query->Close();
  return next;
}
