#pragma once
#include "GridDBGridView.h"

#include <functional>

class TFltField;
class TGridZakHdr;
class TMenu_;

// The plan-schedule list "Планы закупок": every plan item the filter admits with a totals row
// of the initial prices; its print menu runs the three plan-schedule workbooks.
class TGridZakPlanHdr : public TGridDBGridView {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakPlanHdr(QWidget* Parent = nullptr);
  ~TGridZakPlanHdr() override;

  // Replaces the filter's condition when a caller sets it.
  QString FixedCondition;
  TFltField* FltDateBeg = nullptr;
  // The approval date of the reports; never part of the condition.
  TFltField* FltDateUtv = nullptr;
  TFltField* FltCou = nullptr;
  QAction* BtnFromZak = nullptr;
  QList<TMenu_*> ReportMenus;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  // A new or copied item gets the next number of its registration year, unless it is being
  // started from a procurement.
  void CheckAction(int& Action, const Variant& Key) override;
  void GetWhere(QString& Text) override;
  void GetOrderBy(QString& Text) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void RefreshActionControls() override;
  void RebuildColumns() override;

  // "Из закупки": the add action with the new item filled from a chosen procurement.
  void AddFromProcurement();
  // Fills the record being added from a procurement chosen in the register; without a choice
  // the record stays empty.
  void FillFromProcurement();
  bool IsTotalsRow() const;

private:
  bool FFromProcurement = false;
};

// Runs the procurement selector of "Из закупки" and answers the chosen key, 0 for none; tests
// replace it.
extern std::function<int(TGridZakHdr& Register)> RunPlanZakSelector;
