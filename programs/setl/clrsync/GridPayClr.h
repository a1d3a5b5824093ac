#pragma once
#include "GridPayTTT.h"

// "Платежи" of one statement line in its window: the payments made from the line, found
// through AmbTablesLink by the line's GUID. A new payment takes the line's number, date, payer
// and sum, and the opener's payment type and source of finance.
class TGridPayClr : public TGridPayTTT {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPayClr(QWidget* Parent = nullptr);

  QString LinkTableName() override;
  QString MasterTableName() override;
  QStringList AddLink(const QString& PayKey) override;
  QStringList RemoveLink(const QString& PayKey) override;
  QString LinkCondition() override;
  void CheckAction(int& Action, const Variant& Key) override;

protected:
  QString MasterKeyLiteral() override;
};
