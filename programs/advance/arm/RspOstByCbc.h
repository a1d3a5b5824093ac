#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"
#include "LogRecCustom.h"

class QLabel;
class TAmbFldLookup;
class TAmbFldRefLookup;
class TDateEdit;
class TFldEdit;
class TFltField;

// A balance of an accountable person by CBC and account (AmbRspOstByCbc). Its saves stamp
// ChgDate and UserID on the server when StampChanges is set.
class TRspOstByCbcRec : public TLogRecCustom {
public:
  explicit TRspOstByCbcRec(const QString& DatabaseName = QString());
  // An empty code or account is written as NULL, so that the uniqueness of the six values sees
  // one empty value whoever wrote it.
  void GetValueLiteral(const TFldRec* Field, QString& Text) override;
};

// The text shown when a balance repeats the six values of another row.
inline const QString kRspOstByCbcDuplicate = QStringLiteral("Остаток для такого сотрудника и КБК и даты уже определен!");

// "Остатки подотчета по КБК": standalone, or the page "Остатки по КБК" of a card (its master
// record gives CodeEmp). Rows of a centre the user may not change are read-only.
class TGridRspOstByCbc : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRspOstByCbc(QWidget* Parent = nullptr);
  ~TGridRspOstByCbc() override;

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

// "Остатки подотчента по КБК": one balance row.
class TFormRspOstByCbc : public TChildFormAvto {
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
  QLabel* LChange;

  // "Менял": the date of the last change and the user's name.
  void ShowChange();

  void SetChecking(bool Active) override;
  bool CheckBeforeSave() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  bool InsertRecord(TFldsRec* Rec) override;
  bool UpdateRecord(TFldsRec* Rec) override;
  void FormShow() override;
  void SetRecord(TFldsRec* Rec) override;

private:
  bool WriteRecord(TFldsRec* Rec, bool Insert);
};
