#pragma once
#include "TableRec.h"

#include <QtCore/QString>

// Payment orders (plp), payment demands (plt) and the basis documents of an order. The
// schema differs between installations: callers ask FindField before they use an optional
// column.

// A payment order. Where the table keeps the full purpose in FixText, Fix is derived from it
// on every write, and FixText is always written.
class TPlpRec : public TTableRec {
public:
  explicit TPlpRec(const QString& DatabaseName = QString());

protected:
  bool DoInsert() override;
  bool DoUpdate() override;
};

// A payment demand, with the same purpose rule as the order.
class TPltRec : public TTableRec {
public:
  explicit TPltRec(const QString& DatabaseName = QString());

protected:
  bool DoInsert() override;
  bool DoUpdate() override;
};

// A basis document of a payment order; it goes when its order goes.
class TPlpOsnovRec : public TTableRec {
public:
  explicit TPlpOsnovRec(const QString& DatabaseName = QString());
};

// "Черновик" for 0, "Оформлено" for 1, empty otherwise.
QString CurStatName(int State);

// How the next number of a payment document is found.
enum class TPayNumbering {
  ByLastKey,  // the number of the most recently created row plus 1, one sequence for all
  MaxPerPayer // the largest number of the payer (of the whole table for payer 0) plus 1
};
TPayNumbering PayNumbering();
void SetPayNumbering(TPayNumbering Mode);

// NumDoc of Rec := the next number of its table, returned. GroupField names the payer column
// of MaxPerPayer; a query error gives 1.
int NextPayDocNumber(TTableRec& Rec, const QString& GroupField);
