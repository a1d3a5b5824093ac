#pragma once
// "График обслуживания": for one month, a blank service schedule per fitter (the objects the
// fitter services that month with one empty narrow column per day), with the fitters of the
// month listed beside it.
#include "AmbDateTime.h"
#include "GridWorkTable.h"

#include <functional>
#include <memory>

class QDockWidget;
class TAmbDBGrid;
class TAmbQuery;
class TDataSource;
class TFltBits;
class TFltIntSimple;
class TFltSelect;
class TFltSelectValue;

class TGridFitGraph : public TGridWorkTable {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridFitGraph(QWidget* Parent = nullptr);
  ~TGridFitGraph() override;

  TFltSelect* FltFitter = nullptr;
  TFltSelectValue* FltMonth = nullptr;
  TFltIntSimple* FltYear = nullptr;
  TFltBits* FltState = nullptr;

  QDockWidget* FitDock = nullptr;
  TAmbDBGrid* FitGrid = nullptr;
  std::unique_ptr<TAmbQuery> QFit;
  QAction* nPrintCur = nullptr;
  QAction* nPrintSelFit = nullptr;
  QAction* nPrintAllFit = nullptr;

  // The month of the schedule, set by the filter dialog.
  TDateTime First;
  TDateTime Last;
  int Days() const;
  // "" for a valid filter, else the message that keeps the dialog open.
  QString FilterError() const;
  // The month and its last day from the filter (valid values assumed).
  void TakeMonth();
  void OpenFitters();
  int CurrentFitter() const;
  QStringList FillStatements(int Fitter);
  void UpdateCaption();

  // "Графики выделенных монтеров" (Selected) or "Графики всех монтеров".
  void PrintSchedules(bool Selected);
  void PrintCurrent();
  // Each fitter's print goes here before the grid is printed; tests watch it.
  static inline std::function<void(TGridFitGraph*)> OnPrintSchedule;

  bool EditFilter() override;
  void GetColumns(QStringList& List) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
  void UpdateCommands() override;
  void LoadPrintParms() override;

protected:
  void FormClose(TCloseAction& Action) override;

private:
  std::unique_ptr<TDataSource> FFitSource;
  int FShownFitter = -1;
  bool FMonthTaken = false;
};
