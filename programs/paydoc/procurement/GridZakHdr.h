#pragma once
#include "GridDBGridView.h"
#include "ZakRules.h"

#include <functional>

class TAmbDBGrid;
class TFltField;

// The procurement register: every procurement the filter admits with the counts and sums of
// its item lines, agreements, bills and paid orders, a totals row and colour marks; its record
// actions open the procurement edit window.
class TGridZakHdr : public TGridDBGridView {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakHdr(QWidget* Parent = nullptr);

  TZakVariant ListVariant = TZakVariant::Register;
  int MasterKey = 0;          // the contract of the contract variant
  QString FixedCondition;     // replaces the filter's condition when set
  TFltField* FltDateReg = nullptr;
  TFltField* FltDateBeg = nullptr;
  TFltField* FltSupCode = nullptr;
  TFltField* FltCou = nullptr;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  // A new or copied procurement gets the next number of its registration year (a new one is
  // registered today).
  void CheckAction(int& Action, const Variant& Key) override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void GetOrderBy(QString& Text) override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void RebuildColumns() override;
  void RefreshActionControls() override;
  int FillLegend() override;
  // "Реестр закупок" of print kind 1 (print) or 2 (preview) over the list's own rows.
  void PrintRegister(int Kind);
  QAction* NPrintRegister = nullptr;
  QAction* BtnPrintRegister = nullptr;

  // The data-set row is the totals row.
  bool IsTotalsRow(int Row);
  // The mark of a row: 0 none, 1 term over with a remainder (red), 2 no executed orders two
  // months after the start (0xC08000), 3 negative remainder (fuchsia).
  int RowMark(int Row, TDateTime Today);

private:
  void DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State);
};

class TGridZakHdrSel;

// The procurements of one contract (the page "Закупки" of the obligation window): its own and
// those of the obligations it corrects; attach and detach instead of add and delete.
class TGridZakByCont : public TGridZakHdr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakByCont(QWidget* Parent = nullptr);
  void SetMaster(int KeyCnt);
  void SetActions(const TActionSet& Set) override;
  bool ExecuteRecordAction(int Action) override;
};

// The modal selector of procurements that no contract has yet.
class TGridZakHdrSel : public TGridZakHdr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakHdrSel(QWidget* Parent = nullptr);
  void SetActions(const TActionSet& Set) override;
};

// Runs the selector and answers the chosen procurement's key, 0 for none; tests replace it.
extern std::function<int(TGridZakHdrSel* Selector)> RunZakSelector;
