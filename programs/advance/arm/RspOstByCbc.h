#pragma once
#include "EditorsFwd.h"
#include "OstByCbc.h"

// A balance of an accountable person by CBC and account (AmbRspOstByCbc). Its saves stamp
// ChgDate and UserID on the server when StampChanges is set.
class TRspOstByCbcRec : public TOstByCbcRec {
public:
  explicit TRspOstByCbcRec(const QString& DatabaseName = QString());
};

// The text shown when a balance repeats the six values of another row.
inline const QString kRspOstByCbcDuplicate = QStringLiteral("Остаток для такого сотрудника и КБК и даты уже определен!");

// "Остатки подотчета по КБК": standalone, or the page "Остатки по КБК" of a card (its master
// record gives CodeEmp). Rows of a centre the user may not change are read-only.
class TGridRspOstByCbc : public TGridOstByCbc {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRspOstByCbc(QWidget* Parent = nullptr);
  ~TGridRspOstByCbc() override;

  TFldsRec* CreateRecord() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void GetWhere(QString& Text) override;
};

// "Остатки подотчента по КБК": one balance row.
class TFormRspOstByCbc : public TFormOstByCbc {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormRspOstByCbc(QWidget* Parent = nullptr);
  ~TFormRspOstByCbc() override;

  QWidget* PMain;
  TDateEdit* EDateRest;
  TFldEdit* ESumRest;
  TFldEdit* ECBC;
  TAmbFldLookup* EReg;
  TAmbFldRefLookup* ECodeEmp;
  TAmbFldRefLookup* EAcc;
  TAmbFldRefLookup* EBudCode;

  void SetChecking(bool Active) override;
  void SetRecord(TFldsRec* Rec) override;
};
