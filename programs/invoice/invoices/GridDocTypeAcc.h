#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

class QLabel;
class TAmbFldRefLookup;
class TCustomRef;

// The balance accounts on which invoices or payments of each kind are settled, for the current
// chart of accounts; the statements by clients and budget codes read this map.
class TGridDocTypeAcc : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridDocTypeAcc(QWidget* Parent = nullptr);

  // 0 invoice kinds, 1 payment kinds.
  int ByPay = 0;
  TCustomRef* KindRef = nullptr;

  void SetByPay(int Value);

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetWhere(QString& Text) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
};

// "Настройка типов счетов на бух.счета".
class TGridBilTypeAcc : public TGridDocTypeAcc {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilTypeAcc(QWidget* Parent = nullptr);
};

// "Настройка типов платежей на бух.счета".
class TGridPayTypeAcc : public TGridDocTypeAcc {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPayTypeAcc(QWidget* Parent = nullptr);
};

// One (kind, account) row; the kind's reference follows the row's ByPay.
class TFormBilTypeAcc : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBilTypeAcc(QWidget* Parent = nullptr);

  QLabel* LRefCode = nullptr;
  TAmbFldRefLookup* ERefCode = nullptr;
  QLabel* LAcc = nullptr;
  TAmbFldRefLookup* EAcc = nullptr;

  void SetRecord(TFldsRec* Rec) override;
  void SetChecking(bool Active) override;
};
