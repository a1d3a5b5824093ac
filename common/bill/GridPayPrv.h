#pragma once
#include "GridDocPrv.h"

// The entries page of a payment: the payment itself, its tax (where the record keeps one) and
// one piece per allocation; entries written here get the payment as header document.
class TGridPayPrv : public TGridDocPrv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPayPrv(QWidget* Parent = nullptr);
  void FillDocTempTable(QStringList& Sql) override;
};
