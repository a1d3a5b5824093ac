#pragma once
#include "AmbDateTime.h"
#include "GridPrint.h"

#include <QtWidgets/QDialog>

class QRadioButton;
class QComboBox;
class QSpinBox;
class TDateEdit;

// "Анализ использования бюджета" summed from the analyses the departments saved or sent:
// one department, or all of them (department 0), for a year and reporting period.
class TGridAnIspBudSvod : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridAnIspBudSvod(QWidget* Parent = nullptr);
  ~TGridAnIspBudSvod() override;

  int Year = 0;
  int Period = 0;
  int Reg = 0;
  QString RegName;
  bool AllRegs = false;
  QAction* NiMP = nullptr;
  class TprAnIspBud* PrAnIspBud = nullptr;
  QAction* NAnIspBudReport = nullptr;

  bool EditFilter() override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  // A title section per column, the long titles wrapped, the five code columns fixed.
  void RebuildColumns() override;
  void AfterReopen() override;
  // "ИМПОРТ": a department's workbook; on success the filter follows with its period.
  void NiMPClick();
  // Asks for the workbook and imports it; the department and period of what came in.
  static bool ImportAnalysisFromExcel(int& Reg, QString& RegName, TDateTime& DateBeg, TDateTime& DateEnd);
  static QStringList WorkTables();

private:
  void DrawCell(class TAmbDBGrid* G, int Col, int Row, class QPainter* P, const class QRect& R, unsigned State);
};

// The summary's filter: period dates, year, period and department.
class TFormFltAnIspBudSvod : public QDialog {
  Q_OBJECT
public:
  explicit TFormFltAnIspBudSvod(QWidget* Parent = nullptr);
  TDateEdit* EDateBeg;
  TDateEdit* EDateEnd;
  QSpinBox* ECYear;
  QList<QRadioButton*> RGPeriod;
  // "Отдел": the departments of the saved analyses, the first line (0) all of them.
  QComboBox* EReg;
  QString RegName;
  int RegValue() const;
  void SetReg(int Reg, const QString& Name);

  // 1 January to the end of March, June, September or December; false for period 0 or a year below 1.
  static bool PeriodDates(int Year, int Period, TDateTime& DateBeg, TDateTime& DateEnd);
  int CPeriod() const;
  void SetCPeriod(int Value);
};
