#pragma once
#include "Currency.h"
#include "GridRspList.h"

class QLabel;
class TDBFlt;
class TFltBoolean;
class TFltDate;
class TFltField;
class TFltNumeric;
class TFltSelect;

// "Авансовые отчеты": the advance reports with their issued, returned and remaining sums,
// standalone, as the reports page of a card (from the card's balance date on) or as the
// selector the cash order journal sends an order to a report with. The sums are computed into
// a working table at every reopen.
class TGridRspMis : public TGridRspList {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRspMis(QWidget* Parent = nullptr);
  ~TGridRspMis() override;

  // -1 not yet known or another master, 0 none, 1 a card, 2 a cash order.
  int MasterKind = -1;

  TFltDate* FltDateReg = nullptr;
  TFltSelect* FltEmp = nullptr;
  TFltNumeric* FltSumRest = nullptr;
  TFltBoolean* FltSumRestExist = nullptr;
  TFltField* FltCou = nullptr;

  QMenu* NReports = nullptr;
  QAction* NJournalOrder = nullptr;
  QMenu* NUtils = nullptr;

  // The budget of a new report: the list's, else one chosen in the budget selection window,
  // else 0.
  virtual int BudgetForNew();
  // The budget chosen on the main form.
  virtual int ListBudget();

  QString WorkTable() const;
  // The condition on the filled working table, with its "WHERE " (empty when none).
  QString SumCondition();
  QString ListCaption() override;
  bool HasNumReg();
  void OpenJournalOrder();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  int Execute() override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void CheckAction(int& Action, const Variant& Key) override;

  // The selector of the cash order journal for Order (a KASSORDER record): the order's
  // correspondent fixed, only reports with something left (or none yet), any date, every centre
  // on the head centre's workstation; the chosen report's key is what Execute answers.
  void SetupCashOrderSelector(TFldsRec* Order);
  // The selector of the reports of one accountable person with a remainder, any date, any centre
  // on the head centre's workstation; the person cannot be changed.
  void SetupPersonSelector(int Person);
  // MasterKind from the master record; the filter fields come the first time it is 0 or 2.
  void FindMasterKind();

private:
  TDBFlt* Filter();
  void CreateFilterFields();
  bool FFiltersMade = false;
  int FHasNumReg = -1;
};

// "В подотчет" of a document handed to an accountable person: the person's report chosen in the
// list as a selector under Owner; 0 when none was chosen.
int SelectAdvanceReportOfPerson(QWidget* Owner, int Person);
// A payment already refers to the accountable-person registration of document DocId of TableId:
// the document cannot be taken back ("Нельзя удалить подотчета пока по нему есть платеж.").
bool AdvanceRegistrationPaid(TAmbQuery* Query, const QString& TableId, int DocId);
