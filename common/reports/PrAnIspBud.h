#pragma once
#include "AmbDateTime.h"
#include "XLObjectSimple.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <functional>

class QAction;
class QWidget;
class TAmbQuery;
class TDataSet;

// Saves the lines of a budget execution analysis (never its total) as the analysis of a
// department for a year and reporting period (1 first quarter .. 4 year). Existing rows are
// replaced only when the user agrees; the replacement is one transaction, so a failure leaves
// the old rows. False when the user kept the old rows.
bool SaveAnalysisRows(TDataSet* DataSet, int Reg, const QString& RegName, int Year, int Period);

// Replaces the saved analysis rows that Where (" WHERE ...") selects with Rows, "(...)" values
// over Columns, in one transaction (the caller's when it is in one).
void ReplaceAnalysisRows(TAmbQuery* Query, const QString& Where, const QString& Columns, const QStringList& Rows);

// "Настройка для сохранения отчета" in change mode; true when closed with OK.
bool EditSaveFolder();

// The saved analyses of one period filled into the workbook template "Анализ использования
// бюджета": a sheet per department ("All"), its header ("Hdr") and lines ("Lst"). With
// AllRegs the total over the departments comes as department 0, "ИТОГОВАЯ"; those rows live
// only in a temporary table of the report's session, never in the shared one.
class TRepprAnIspBud : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepprAnIspBud(QObject* Owner = nullptr);

  TDateTime DateBeg;
  TDateTime DateEnd;
  int Year = 0;
  int Period = 0;
  int Reg = 0;
  QString SourceTable = QStringLiteral("BuhAnIspBud");
  bool AllRegs = false;
  bool SaveWorkbook = false;

  // Folder + "A" + department + "Y" + year + "M" + period; the folder ends with "/".
  QString HdrPath() const;
  void Execute(bool Print, bool Dialog) override;

  static QString ReportName() { return QStringLiteral("Анализ использования бюджета"); }
  // The path the post-fill action "SaveMac" saves the workbook under (".xlsx" added).
  static QString& SavePath();
};

// The report item of the analysis window and of the summary; owned by its grid.
class TprAnIspBud : public QObject {
  Q_OBJECT
public:
  explicit TprAnIspBud(QWidget* Grid);

  QWidget* Grid = nullptr;
  QAction* Item = nullptr;
  // Set by the summary: its choice of all departments and of one department; the analysis
  // window leaves it empty and saves its rows first.
  std::function<void(bool& AllRegs, int& Reg)> SummaryChoice;
  // The rows the analysis window saves.
  std::function<TDataSet*()> Rows;
  // The period of the rows.
  std::function<void(TDateTime& Beg, TDateTime& End)> PeriodOf;
};

// Nothing when the report definition tables are missing.
QAction* CreateAnalysisReportItem(TprAnIspBud* Report, const QList<int>& Kinds);
void AnalysisReportItemClick(TprAnIspBud* Report, int Kind);

// A template for the demo database whose cells match what the import reads back.
QByteArray AnIspBudDemoTemplate();
