#pragma once
#include "ChildFormAvto.h"

#include <QtCore/QList>
#include <functional>
#include <memory>

class QTabWidget;
class TAmbFldRefLookup;
class TFldEdit;
class TTableRec;

// "Настройка счетов для отчетов": the accounts of the budget reports of the current chart, one
// lookup per account column and the list of accounts written off through income.
class TFormSetAccFoAnIspBud : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSetAccFoAnIspBud(QWidget* Parent = nullptr);
  ~TFormSetAccFoAnIspBud() override;

  QTabWidget* Pages;
  QList<TAmbFldRefLookup*> AccountEdits;
  TFldEdit* ESpisAcc_999;
  // The codes of the accounts of ESpisAcc_999, as the list window marks them.
  QString SpisCodes;
  // The last choice of the list was cancelled.
  bool SpisCancelled = false;

  // Opens the list "Список счетов" over the chart's accounts; true when chosen.
  bool ChooseSpisAccounts();
  // The codes of the paths of the field's text.
  void RebuildSpisCodes();

  void BindControls() override;
  bool CheckBeforeSave() override;
};

// The caption of an account column in the settings window ("Acc304_04" → "Внутренние расчеты …").
QString ReportAccountCaption(const QString& Column);

// Opens the settings of the current chart (add mode when it has none, view mode outside the head
// centre); true when closed with OK. The reports read the new accounts on their next build.
bool EditReportAccountSettings();
// Replaces the list window of the accounts in tests: (selected codes in and out) -> chosen.
extern std::function<bool(QString& Selected)> SelectSpisAccountsHook;
