#pragma once
#include "Currency.h"
#include "FltFlags.h"
#include "GridRspList.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <functional>

class TAmbQuery;

class QLabel;
class TDBFlt;
class TFltBoolean;
class TFltDate;
class TFormRspMis;

// "Источник" of the advance documents: the ticked kinds "Подотчет" 0, "Касса" 1, "Stor" 2 as
// their stored table ids.
class TFltTableId_ : public TFltBits {
  Q_OBJECT
public:
  explicit TFltTableId_(QObject* Owner = nullptr);
  QString BuildSql() override;
};

// New numbers for advance documents: the first of Codes gets Start, each next one more; their
// own entries take the same numbers. One transaction: a failure changes nothing.
bool RenumberRspDocs(const QString& DatabaseName, const QList<int>& Codes, int Start);

// Takes the cash order Order to the accountable account and into the report Report: the order
// is marked, its advance document made or brought in step and moved into the report, all in
// the order's save transaction.
bool MoveCashOrderToReport(const QString& DatabaseName, int Order, int Report);

namespace RspDocHooks {
// Till's cash order journal as a selector over Condition (settings sub-type "RspSel"); answers
// the chosen order's key, 0 for none. Unset, "Из кассы" stays hidden.
extern std::function<int(QWidget* Owner, const QString& Condition)> SelectCashOrder;
}  // namespace RspDocHooks

// "Документы подотчета": issues ("Приход") and returns ("Расход") of money to accountable
// persons, standalone, as the documents page of an advance report, or as a drill-down with a
// fixed condition. Its rows are gathered into a working table at every reopen, with the totals
// line from one SUM over it.
class TGridRspDoc : public TGridRspList {
  Q_OBJECT
public:
  // The "Расход" button: a new return.
  static constexpr int actAddReturn = 100;

  Q_INVOKABLE explicit TGridRspDoc(QWidget* Parent = nullptr);
  ~TGridRspDoc() override;

  // A caller's condition; when set it is the whole condition.
  QString ExplicitWhere;
  bool PrintingRegister = false;

  TFltDate* FltDateReg = nullptr;
  TFltBoolean* FltUseDateRest = nullptr;
  TFltField* FltEmp = nullptr;
  TFltBits* FltFlgDir = nullptr;
  TFltTableId_* FltTableId = nullptr;
  TFltField* FltCou = nullptr;

  QAction* BtnAddIn = nullptr;
  QAction* BtnAddOut = nullptr;
  QAction* BtnAddFromKas = nullptr;
  QMenu* NUtils = nullptr;
  QAction* NReNum = nullptr;
  QAction* NRegister = nullptr;

  // The master window is an advance report's.
  TFormRspMis* ReportWindow() const;
  // The master is an advance report (its window, or its record alone) or a card.
  bool UnderReport() const;
  bool UnderCard() const;
  QString WorkTable() const;
  QString ListCaption() override;
  // The keys of the marked rows (the current one when none is marked) in row order.
  QList<int> MarkedCodes();

  void RenumberMarked();
  void AddFromCash();
  void PrintRegister();
  // A new report is stored with its first document, when that document is stored: Doc then
  // takes the report's key. False when the report was refused (the clerk was told why).
  bool StoreReportFor(TFldsRec* Doc);

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void SetRights(const TActionSet& Set) override;
  void SetActions(const TActionSet& Set) override;
  void GetRecordActions(TActionSet& Set) override;
  bool ExecuteAction(int Action) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void GetOrderBy(QString& Text) override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void SetMasterWindow(TAmbForm* Window) override;
  bool SaveMaster() override;
  TPrnGridStruct* CreatePrintStruct() override;
  TCustomGridPrintParms* CreatePrintParms() override;

private:
  TDBFlt* Filter();
  bool NewReport() const;
  int MasterBudget() const;
  bool MasterBudgetRules() const;
  int FDirection = 0;
};

// Makes the advance report window show this list as its "Документы" page.
void InstallRspDocumentsPage();
