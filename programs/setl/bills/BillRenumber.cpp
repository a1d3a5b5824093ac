/*
 * Takes a renumbering from the dialog and writes it to the bills, one UPDATE per key in a single
 * transaction. The statement text is composed once from the choices, and the order of Keys decides
 * which bill gets which number.
 */
#include "BillRenumber.h"

#include "AmbQuery.h"
#include "FormAskNums.h"
#include "QueryUtils.h"

bool AskBillRenumbering(TBillRenumbering& R) {
  return AskRenumbering(R.ByContract, R.InEnd, R.Prefix, R.TrbStep, R.TrbStart, R.SfStep, R.SfStart);
}

bool RenumberBills(const QString& DatabaseName, const QList<int>& Keys, const TBillRenumbering& R) {
  if (Keys.isEmpty() || R.Empty()) return false;
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  const QString prefix = R.Prefix.trimmed();
  QStringList set;
  if (R.ByContract) {
    set << QStringLiteral("NumReg=NumDem") << QStringLiteral("NumTrb=NumDem");
  } else {
    if (R.SfStart != 0) set << QStringLiteral("NumReg=left(CAST(:NumReg AS TEXT),30)");
    if (R.TrbStart != 0) set << QStringLiteral("NumTrb=:NumTrb");
  }
  // The Empty check above guarantees at least one assignment here.
  const QString sql = QStringLiteral("UPDATE bill SET ") + set.join(QLatin1Char(',')) + QStringLiteral(" WHERE keybill=:KeyBill");
  q.SetParamCheck(false);
  try {
    RunInTransaction(&q, [&] {
      int sf = R.SfStart, trb = R.TrbStart;
      for (int key : Keys) {
        q.Close();
        q.SetParamCheck(true);
        q.SQL().SetText(sql);
        // Bound under the same condition that put :NumReg into the statement; the two have to
        // change together.
        if (!R.ByContract && R.SfStart != 0) q.SetParamValue(QStringLiteral("NumReg"), Variant(RenumberedNumber(sf, prefix, R.InEnd)));
        if (!R.ByContract && R.TrbStart != 0) q.SetParamValue(QStringLiteral("NumTrb"), Variant(QString::number(trb)));
        q.SetParamValue(QStringLiteral("KeyBill"), Variant(key));
        RunQuery(&q, false);
        // Start 10 with step 2 gives 10, 12, 14.
        sf += R.SfStep;
        trb += R.TrbStep;
      }
      q.Close();
      q.SetParamCheck(false);
    });
  } catch (...) {
    q.Close();
    q.SetParamCheck(false);
    throw;
  }
  return true;
}
