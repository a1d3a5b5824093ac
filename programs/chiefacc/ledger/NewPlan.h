#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "TableRec.h"

#include <QtCore/QStringList>
#include <functional>

class TAmbQuery;

// What a move to a new chart does: the dialog's values.
struct TNewPlanOptions {
  QString OldPlan;
  QString NewPlan;
  TDateTime Start;
  int Kind = 0;
  bool Plan = true;
  bool ZeroOst = false;
  bool Hbo = true;
  bool Prov = true;
  bool Doc = true;
  bool Os = true;
  bool Stor = true;
  bool StorDelEmpty = true;
  // The first day of Start's month: assets move by months.
  TDateTime MonthStart() const;
};

// The move to a new chart of accounts: the new chart is made as a copy of the current one with
// its balances at Start, the chart's tables are copied and the entries, documents, asset and
// stock records from Start on (assets from Start's month) go over to it. The whole move is one
// transaction that holds both charts exclusively (posting waits on it), so a failure, a lost
// connection or a break leaves no trace of the new chart.

// The first refusal of the checks that need the database (empty when the move may run).
QString NewPlanRefusal(TAmbQuery* Query, const TNewPlanOptions& Options);
// Runs every chosen step; a failure rolls all of it back and passes on.
void RunNewChartMove(const TNewPlanOptions& Options);
// Shows the dialog for OldPlan; true when it was confirmed and the move ran.
bool MoveToNewChart(const QString& OldPlan);

// The steps; each writes its log line and runs on Query inside the move's transaction.
void CarryBalancesToNewChart(TAmbQuery* Query, const TNewPlanOptions& Options);
void CopyChartRows(TAmbQuery* Query, const TNewPlanOptions& Options);
void CopyJournals(TAmbQuery* Query, const TNewPlanOptions& Options);
void CopyCosguLinks(TAmbQuery* Query, const TNewPlanOptions& Options);
void CopyCbcAccLinks(TAmbQuery* Query, const TNewPlanOptions& Options);
void CopyAnIspBudAccounts(TAmbQuery* Query, const TNewPlanOptions& Options);
void CopyAllowedEntries(TAmbQuery* Query, const TNewPlanOptions& Options);
void CopyInvalidEntries(TAmbQuery* Query, const TNewPlanOptions& Options);
void CopyTemplates(TAmbQuery* Query, const TNewPlanOptions& Options);
void CopyTemplateLinks(TAmbQuery* Query, const TNewPlanOptions& Options);
void MoveEntriesToNewChart(TAmbQuery* Query, const TNewPlanOptions& Options);
void MoveDocumentsToNewChart(TAmbQuery* Query, const TNewPlanOptions& Options);
void MoveAssetsToNewChart(TAmbQuery* Query, const TNewPlanOptions& Options);
void MoveStockToNewChart(TAmbQuery* Query, const TNewPlanOptions& Options);

// The lines of the kind drop-downs: every named kind, then "Не опредеден" with 0.
QStringList ChartKindChoices();

namespace NewPlanHooks {
// Called with the move's query before each log line is written (tests step in there).
extern std::function<void(TAmbQuery* Query, const QString& Line)> LogLine;
}  // namespace NewPlanHooks

// "Переход на новый план счетов": the new chart, its start and the steps to run.
class TFormNewPlan : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormNewPlan(QWidget* Parent = nullptr);
  ~TFormNewPlan() override;

  QWidget* PMain;
  TFldEdit* EOldPlan;
  TFldEdit* ENewPlan;
  TDateEdit* EDateClose;
  TFldComboBox* EKind;
  TFldCheckBox* EPlan;
  TFldCheckBox* EZeroOst;
  TFldCheckBox* EHbo;
  TFldCheckBox* EProv;
  TFldCheckBox* EDoc;
  TFldCheckBox* EOs;
  TFldCheckBox* EStor;
  TFldCheckBox* EStorDelEmpty;

  // The dialog's values kept from the last use, with the chart of the caller.
  void Setup(const QString& OldPlan);
  TNewPlanOptions Options() const;
  // A row of Plan_Id New in Table.
  static bool PlanHasRows(TAmbQuery* Query, const QString& Table, const QString& New);

  void SetChecking(bool Active) override;
  bool CheckBeforeSave() override;
  void GetModeName(QString& Text) override;
  void ApplyModeToControls() override;

private:
  TTableRec FRec;
};

// The one dialog of the program run.
TFormNewPlan* NewPlanForm();
