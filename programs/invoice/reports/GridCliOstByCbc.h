#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"
#include "LogRecCustom.h"

class QLabel;
class TAmbFldRefLookup;
class TDateEdit;
class TFldEdit;
class TFltField;

// An opening balance of a client by centre, CBC and account (AmbCliOstByCbc). Its saves stamp
// ChgDate and UserID on the server when StampChanges is set.
class TCliOstByCbcRec : public TLogRecCustom {
public:
  explicit TCliOstByCbcRec(const QString& DatabaseName = QString());
  // An empty code or account is written as NULL, so that the uniqueness of the six values sees
  // one empty value whoever wrote it.
  void GetValueLiteral(const TFldRec* Field, QString& Text) override;
};

// The text shown when a balance repeats the six values of another row.
inline const QString kCliOstByCbcDuplicate = QStringLiteral("Остаток для таких клиента и КБК и даты уже определен!");

// "Остатки клиентов по КБК": the clients' balances from which the statement by clients and
// budget codes starts. Rows of a centre the user may not change are read-only.
class TGridCliOstByCbc : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCliOstByCbc(QWidget* Parent = nullptr);
  ~TGridCliOstByCbc() override;

  TFltField* FltCou = nullptr;

  // The current row's centre is one the user may change (true without rows).
  bool CurrentRowAllowed();

  TFldsRec* CreateRecord() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void GetWhere(QString& Text) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void RefreshActionControls() override;
  void SetupFields(TDataSet* DataSet) override;
};

// "Остатки клиентов по КБК": one balance row.
class TFormCliOstByCbc : public TChildFormAvto {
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
  QLabel* LChange;

  // "Менял": the date of the last change and the user's name.
  void ShowChange();
  // "КБК" button: a code from the CBC reference, the edit's text as search.
  void ECBCButtonClick();

  void SetChecking(bool Active) override;
  bool CheckBeforeSave() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  bool InsertRecord(TFldsRec* Rec) override;
  bool UpdateRecord(TFldsRec* Rec) override;
  void FormShow() override;

private:
  bool WriteRecord(TFldsRec* Rec, bool Insert);
};
