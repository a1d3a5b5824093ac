#pragma once
#include "FormCustGrpReport.h"
#include "GridTools.h"

#include <memory>

class TAccGetText;
class TFltBoolean;
class TFltCou;
class TFltDate;
class TFltField;
class TFltSelect;
class TDBFlt;

// "Проводки по расч.счету": each statement document of an account with its entries and its
// payments underneath (three levels in tmp_Bank, built before every opening), each level
// filtered by its own group of the filter.
class TGridBnkPrv : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBnkPrv(QWidget* Parent = nullptr);
  ~TGridBnkPrv() override;

  TFltDate* FltDateReg = nullptr;
  TFltSelect* FltAccount = nullptr;
  TFltField* FltPay = nullptr;
  TFltBoolean* FltShowPay = nullptr;
  TFltBoolean* FltExistPay = nullptr;
  TFltField* FltPrv = nullptr;
  TFltBoolean* FltShowPrv = nullptr;
  TFltBoolean* FltExistPrv = nullptr;
  QMenu* NUtils;
  QAction* NChgSelPay;

  // The dialog "Изменение отмеченных" on the payment record; the sets ("CodeType=5") chosen,
  // false when cancelled. Tests replace it.
  std::function<bool(TFldsRec& Pay, QStringList& Sets)> AskPayChanges;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void PrepareQuery() override;
  void Reopen() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  void CheckAction(int& Action, const Variant& Key) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;

  // The statements that fill tmp_Bank, in order.
  QStringList PreparationSql();
  bool PaymentsOn();
  bool EntriesOn();
  void NChgSelPayClick();

private:
  std::unique_ptr<TAccGetText> FDebText;
  std::unique_ptr<TAccGetText> FCreText;
};

// The entries of statement documents, one per row.
class TGridBordProv : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBordProv(QWidget* Parent = nullptr);
  ~TGridBordProv() override;

  TFltDate* FltHDate = nullptr;
  TFltCou* FltCou = nullptr;
  QAction* BtnSum;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  void CheckAction(int& Action, const Variant& Key) override;
  // FROM and WHERE of the list, as its query and "Сумма" use them.
  QString FromAndWhere();
  // "Сумма": one SUM over the list's condition, shown; answers the total.
  Currency ShowSum();

private:
  std::unique_ptr<TAccGetText> FDebText;
  std::unique_ptr<TAccGetText> FCreText;
};

// "Расшифровка выписок": every statement document of a period.
class TGridDBankFull : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridDBankFull(QWidget* Parent = nullptr);

  TFltDate* FltDateReg = nullptr;
  TFltCou* FltCou = nullptr;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void PrepareQuery() override;
  void Reopen() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterOpen() override;
  QString FillWhere();
};

// "Отчет по выпискам": statement documents and their entries grouped and summed.
class TReportBnkLst : public TFormCustGrpReport {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TReportBnkLst(QWidget* Parent = nullptr);

  void SetupFilter() override;
  void GetGroupLines(QStringList& List) override;
  void GetSumLines(QStringList& List) override;
  void PrepareBaseQuery(QStringList& SQL) override;
};

// What the build of tmp_Bank takes from the filter of "Проводки по расч.счету".
struct TBnkPrvBuild {
  QString Where;  // "WHERE ..." of the documents, or empty
  bool Entries = true;
  QString EntriesCond;
  int ExistPrv = -1;  // -1 off, 0 No, 1 Yes
  bool Payments = true;
  QString PaysCond;
  int ExistPay = -1;
  bool SrcFin = false;
};
QStringList BnkPrvPreparationSql(const TBnkPrvBuild& B);
// The list's query over tmp_Bank: the levels shown ("1", "3", "2"), the payment kinds' name
// column and join (empty without payments).
QStringList BnkPrvSelectSql(const QStringList& Levels, bool Payments, const QString& KindName, const QString& KindJoin);
// The select of the statements' entries over FromAndWhere, in Order.
QStringList BordProvSelectSql(const QString& AccountExpr, const QString& ZhoShifr, const QString& FromAndWhere, const QString& Order);

// The filter check shared by the windows: the account filter may be off only at centre 100.
void RequireAccountFilter(TDBFlt* Flt, TFltField* Account);
