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

}  // namespace

bool NextCardNumber(TAmbQuery* Query, int& Number, int ExcludeCard, bool Strict, const QString& Account, int EmpCode, int Reg,
                    int BudCode, const QString& Place, int OfcNumGen) {
  QStringList args{SqlIntLiteral(ExcludeCard)};
  if (OfcNumGen == 1) {
    if (EmpCode == 0 && Strict) {
      ShowMessage(QStringLiteral("Не определен МОЛ"));
      return false;
    }
    if (Account.trimmed().isEmpty() && Strict) {
      ShowMessage(QStringLiteral("Не определен балансовый счет"));
      return false;
    }
    args << IntArg(EmpCode) << TextArg(Account.trimmed()) << TextArg(Place.trimmed()) << IntArg(BudCode) << IntArg(Reg)
         << SqlStrLiteral(CurrentPlanId());
  } else {
    args << QStringLiteral("NULL") << QStringLiteral("NULL") << QStringLiteral("NULL") << QStringLiteral("NULL")
         << QStringLiteral("NULL") << QStringLiteral("NULL");
  }
  Query->Close();
  // Of every centre's cards: the server gives the highest.
  Query->SQL().Assign({QStringLiteral("SELECT COALESCE(AmbTopCardNumber(") + args.join(QLatin1Char(',')) + QStringLiteral("),0)+1")});
  // A failed query proposes nothing: 1 might well be taken.
  if (!TryRunQuery(Query, true) || Query->IsEmpty()) return false;
  Number = Query->Fields(0)->AsInteger();
  Query->Close();
  return true;
}

int NextInventoryNumber(TAmbQuery* Query, int Reg) {
  Query->Close();
  Query->SQL().Assign({QStringLiteral("SELECT COALESCE(AmbTopInventoryNumber(") + IntArg(Reg) + QStringLiteral("),0)+1")});
  if (!TryRunQuery(Query, true) || Query->IsEmpty()) return 0;
  const int next = Query->Fields(0)->AsInteger();
  Query->Close();
  return next;
}
