#pragma once
#include <QtCore/QList>
#include <QtCore/QString>

// A renumbering of requirements as the dialog "Перенумерация требований" answers it.
struct TBillRenumbering {
  bool ByContract = false;
  bool InEnd = false;
  QString Prefix;
  int TrbStep = 0;
  int TrbStart = 0;
  int SfStep = 0;
  int SfStart = 0;
  // Neither the contract nor a first number chosen: nothing to write.
  bool Empty() const { return !ByContract && SfStart == 0 && TrbStart == 0; }
};

// Asks the renumbering; false on cancel or a refused choice.
bool AskBillRenumbering(TBillRenumbering& R);
// Gives the bills of Keys, in that order, their new numbers in one transaction of bound
// statements: both from the contract number, or the invoice number (with the trimmed prefix
// before or after it) and the bill number, each growing by its step. False when there is
// nothing to write; database errors raise after the rollback.
bool RenumberBills(const QString& DatabaseName, const QList<int>& Keys, const TBillRenumbering& R);
