#pragma once
#include "MainCalc.h"

#include <QtWidgets/QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

// "Расчет": the calculator's progress and messages; made once and kept for the run.
class TFormCalc : public QDialog {
  Q_OBJECT
public:
  explicit TFormCalc(QWidget* Parent = nullptr);
  ~TFormCalc() override;

  TSmCalculator& Calculator() { return FCalc; }
  const QStringList& Messages() const { return FMessages; }
  // Empty labels, bar at 0, no messages, "Всего: 1" and "Рассчитано: 0".
  void Prepare();
  // Shows the messages of the calculation just run.
  void ShowMessages();

private:
  void SaveMessages();

  TSmCalculator FCalc;
  QStringList FMessages;
  QLabel* LabTabN = nullptr;
  QLabel* LabDo = nullptr;
  QProgressBar* PrBar = nullptr;
  QPlainTextEdit* RList = nullptr;
  QStatusBar* StatusBar = nullptr;
  QLabel* PanelAll = nullptr;
  QLabel* PanelDone = nullptr;
  QPushButton* BtnSave = nullptr;
  QPushButton* BtnCancel = nullptr;
};

// Calculates the document and shows the window when the calculation left messages.
int RunEstimateCalculation(int HdrKey, int CntKey);
TSmCalculator& CalculatorInstance();
TFormCalc& CalcWindow();

// The listing of every calculation code with its attributes and formula, in windows-1251, to a
// file the clerk chooses; written under a temporary name, then renamed, so a failed listing
// leaves no half-written file.
void SaveCalcCodeListing();
// The listing's text.
QString CalcCodeListingText(const QString& DatabaseName);
