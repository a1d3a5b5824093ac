#pragma once
#include "OstByCbc.h"

class TAmbFldRefLookup;
class TDateEdit;
class TFldEdit;

// An opening balance of a client by centre, CBC and account (AmbCliOstByCbc). Its saves stamp
// ChgDate and UserID on the server when StampChanges is set.
class TCliOstByCbcRec : public TOstByCbcRec {
public:
  explicit TCliOstByCbcRec(const QString& DatabaseName = QString());
};

// The text shown when a balance repeats the six values of another row.
inline const QString kCliOstByCbcDuplicate = QStringLiteral("Остаток для таких клиента и КБК и даты уже определен!");

// "Остатки клиентов по КБК": the clients' balances from which the statement by clients and
// budget codes starts. Rows of a centre the user may not change are read-only.
class TGridCliOstByCbc : public TGridOstByCbc {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCliOstByCbc(QWidget* Parent = nullptr);
  ~TGridCliOstByCbc() override;

  TFldsRec* CreateRecord() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
};

// "Остатки клиентов по КБК": one balance row.
class TFormCliOstByCbc : public TFormOstByCbc {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormCliOstByCbc(QWidget* Parent = nullptr);
  ~TFormCliOstByCbc() override;

  QWidget* PMain;
  TDateEdit* EDateRest;
  TFldEdit* ESumRest;
  TFldEdit* ECBC;
  TAmbFldRefLookup* EReg;
  TAmbFldRefLookup* EFirmCode;
  TAmbFldRefLookup* EAcc;
  QWidget* PBudget;
  TAmbFldRefLookup* EBudCode;

  // "КБК" button: a code from the CBC reference, the edit's text as search.
  void ECBCButtonClick();

  void SetChecking(bool Active) override;
};
