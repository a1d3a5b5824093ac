#pragma once
#include "AmbDateTime.h"
#include "GridPrint.h"

class TAccGetText;
class TFltAccSelect;
class TFltBits;
class TFltBoolean;
class TFltCou;
class TFltDate;
class TFltSelect;
class TCustomGridPrintParms;
class TTableIdGetText;
class TprLabel;

// A journal of operations prints landscape, its columns cut across pages and its detail rows as
// tall as their text; Parms is answered.
TCustomGridPrintParms* JournalPrintParms(TCustomGridPrintParms* Parms);

// "Журнал операций" of form 0504071: the documents and entries of a journal of operations over
// a period under the accounts (and CBC) it keeps, with the accounts' opening and closing
// balances, subtotals per account and CBC, optional totals per pair of accounts, and the total.
class TGridJO0511802 : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridJO0511802(QWidget* Parent = nullptr);
  ~TGridJO0511802() override;

  // Fixed to the one account of a journal of a kind.
  bool BankMode = false;
  QString ZhoPath;
  QString ZhoAccList;
  QString ZhoAccCond;
  QString ZhoAccPathCond;
  QString DebAccCond;
  QString CreAccCond;

  TFltDate* FltDateReg = nullptr;
  TFltAccSelect* FltAcc = nullptr;
  TFltAccSelect* FltAccZoom = nullptr;
  TFltBits* FltSrcFin = nullptr;
  TFltBoolean* FltZhoByAcc = nullptr;
  TFltSelect* FltZho = nullptr;
  TFltSelect* FltPlace = nullptr;
  TFltBoolean* FltByAcc = nullptr;
  TFltCou* FltCou = nullptr;

  TprLabel* LTitle = nullptr;
  TprLabel* LAcc = nullptr;
  TprLabel* LPeriod = nullptr;
  TprLabel* LFirmShifr = nullptr;
  TprLabel* LFirmName = nullptr;
  TprLabel* LBudName = nullptr;
  // The journal's workbook and its report item (none without workbook reports).
  class TPr_ZhoOper* PrZhoOper = nullptr;
  QAction* NZhoOper = nullptr;

  // The temporary table of the window's rows.
  QString MoTable() const { return FMo; }

  virtual void CreateFilterFields();
  // Reads the journal's accounts into the conditions; false after a message.
  bool LoadJournalAccounts();
  // The account conditions of the filter as it stands (the part of EditFilter after the dialog).
  bool ApplyFilter();
  // The text of HTable_Id and Acc on entry and subtotal rows.
  QString FieldText(TField* Field) const;

  bool EditFilter() override;
  void GetWhere(QString& Text) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void RebuildColumns() override;
  void AfterReopen() override;
  void SetupFields(TDataSet* DataSet) override;
  TCustomGridPrintParms* CreatePrintParms() override;
  void BeforePrintGrid() override;

  // The journal of the journal filter (0 when it is off) and its name.
  int ChosenZhoCode() const;
  QString ChosenZhoName() const;

private:
  void CreateMoTable(class TAmbQuery* Query);
  void BuildMo(class TAmbQuery* Query);
  void UpdateFromSources(class TAmbQuery* Query);
  void Regroup(class TAmbQuery* Query, bool WithInd);
  void AddBalances(class TAmbQuery* Query, TDateTime Beg, TDateTime End);
  QString SideCond(TFltAccSelect* Filter, const QString& Field) const;
  QString FMo;
  std::unique_ptr<TTableIdGetText> FTableText;
  std::unique_ptr<TAccGetText> FDebText;
  std::unique_ptr<TAccGetText> FCreText;
};

// The journal of operations of the journal of one kind.
class TGridJO0511802ByZho : public TGridJO0511802 {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridJO0511802ByZho(QWidget* Parent = nullptr);
  int JournalKind = 0;
  void SetJournalKind(int Kind);
};

// The journal of operations of the bank journal (kind 2).
class TGridJO0511802ByBank : public TGridJO0511802ByZho {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridJO0511802ByBank(QWidget* Parent = nullptr);
};

// The journal of operations of the cash desk's journal (kind 1).
class TGridJO0511802ByKas : public TGridJO0511802ByZho {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridJO0511802ByKas(QWidget* Parent = nullptr);
};

// The journal of operations of the accountable persons' journal (kind 3).
class TGridJO0511802ByRsp : public TGridJO0511802ByZho {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridJO0511802ByRsp(QWidget* Parent = nullptr);
};
