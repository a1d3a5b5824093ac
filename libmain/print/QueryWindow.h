#pragma once
#include <QtCore/QStringList>

#include <functional>
#include <memory>

#include "GridTools.h"

class TMTable;

// A list window over any data set a program hands over, or over a saved grid report it loads.
class TShowQueryForm : public TGridTools {
  Q_OBJECT
public:
  explicit TShowQueryForm(QWidget* Parent = nullptr);
  ~TShowQueryForm() override;

  // Lines printed above the grid.
  QStringList PrintHeader;
  QAction* nLoadReport;
  // The rows of a loaded report (the window's query stays for handed-over statements).
  TMTable* ReportTable() const { return FReport.get(); }

  // Asks for a saved report and shows it.
  void LoadReport();
  // Grid title; the caption shows it on one line.
  void SetTitle(const QString& Title);

protected:
  void showEvent(QShowEvent* Event) override;

private:
  std::unique_ptr<TMTable> FReport;
  bool FFirstShow = true;
};

// Names the settings section ("ShowQuery_" + name) of the next ShowQueryGrid's print
// parameters; cleared by every call.
extern QString ShowQueryPrintName;

// A new window on Query (opened when closed) with Caption as print header; freed again when
// opening fails. Without a query it is the saved-report viewer, which asks for a report.
TShowQueryForm* ShowQueryWindow(TDataSet* Query, const QString& Caption);
// Shows Form (or a new window on Query) through Execute and frees a window it made.
void ShowQueryGrid(TDataSet* Query, const QString& Caption, TShowQueryForm* Form = nullptr);

// The list windows' "Сохранить отчет ..." saves the grid's rows as a report.
void InstallSavedReportHooks();
