#include "CardNumbers.h"

#include "AmbQuery.h"
#include "BuhSection.h"
#include "Prompter.h"
#include "SqlUtils.h"

#include <QtCore/QStringList>

namespace {

// A field the proposal does not narrow by goes to the server as NULL.
QString IntArg(int N) { return N != 0 ? SqlIntLiteral(N) : QStringLiteral("NULL"); }
QString TextArg(const QString& S) { return !S.isEmpty() ? SqlStrLiteral(S) : QStringLiteral("NULL"); }

// The fields the numbering runs by, as the server routines take them.
QStringList NumberingArgs(const QString& Account, int EmpCode, int Reg, int BudCode, const QString& Place, int OfcNumGen) {
  if (OfcNumGen != 1) return QStringList(6, QStringLiteral("NULL"));
  return {IntArg(EmpCode), TextArg(Account.trimmed()), TextArg(Place.trimmed()), IntArg(BudCode), IntArg(Reg), SqlStrLiteral(CurrentPlanId())};
}

}  // namespace

bool NextCardNumber(TAmbQuery* Query, int& Number, int ExcludeCard, bool Strict, const QString& Account, int EmpCode, int Reg,
                    int BudCode, const QString& Place, int OfcNumGen) {
  if (OfcNumGen == 1 && Strict) {
    if (EmpCode == 0) {
      ShowMessage(QStringLiteral("Не определен МОЛ"));
      return false;
    }
    if (Account.trimmed().isEmpty()) {
      ShowMessage(QStringLiteral("Не определен балансовый счет"));
      return false;
    }
  }
  const QStringList args = QStringList{SqlIntLiteral(ExcludeCard)} + NumberingArgs(Account, EmpCode, Reg, BudCode, Place, OfcNumGen);
  Query->Close();
  // Of every centre's cards: the server gives the highest.
  Query->SQL().Assign({QStringLiteral("SELECT COALESCE(AmbTopCardNumber(") + args.join(QLatin1Char(',')) + QStringLiteral("),0)+1")});
  // A failed query proposes nothing: 1 might well be taken.
  if (!TryRunQuery(Query, true) || Query->IsEmpty()) return false;
  Number = Query->Fields(0)->AsInteger();
  Query->Close();
  return true;
}

int CardNumberTaken(TAmbQuery* Query, int Number, int ExcludeCard, const QString& Account, int EmpCode, int Reg, int BudCode,
                    const QString& Place, int OfcNumGen) {
  const QStringList args =
      QStringList{SqlIntLiteral(Number), SqlIntLiteral(ExcludeCard)} + NumberingArgs(Account, EmpCode, Reg, BudCode, Place, OfcNumGen);
  Query->Close();
  Query->SQL().Assign({QStringLiteral("SELECT AmbCardNumberTaken(") + args.join(QLatin1Char(',')) + QStringLiteral(")::int")});
  if (!TryRunQuery(Query, true) || Query->IsEmpty()) return -1;
  const int taken = Query->Fields(0)->AsInteger();
  Query->Close();
  return taken;
}

int NextInventoryNumber(TAmbQuery* Query, int Reg) {
  Query->Close();
  Query->SQL().Assign({QStringLiteral("SELECT COALESCE(AmbTopInventoryNumber(") + IntArg(Reg) + QStringLiteral("),0)+1")});
  if (!TryRunQuery(Query, true) || Query->IsEmpty()) return 0;
  const int next = Query->Fields(0)->AsInteger();
  Query->Close();
  return next;
}
