#pragma once
#include "GridPlp.h"

// The page "Платежные поручения" of a procurement: the executed orders paid under its contracts
// with its budget classification code and COSGU, read-only; the list's own filter is not applied.
class TGridPlpByZak : public TGridPlp {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPlpByZak(QWidget* Parent = nullptr);

  void GetWhere(QString& Text) override;
  void RefreshActionControls() override;
};

// The condition of the page for procurement ZakCode with the codes Cbc and Cosgu.
QString PlpByZakCondition(int ZakCode, const QString& Cbc, const QString& Cosgu);
