#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

class QLabel;
class TAmbFldRefLookup;
class TAmbFldSqlLookup;
class TFldEdit;

// "Настройка на план счетов": the chart of accounts, the workplace, the base account and the
// default budget classification code of the workstation.
class TFormIniBuh : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormIniBuh(QWidget* Parent = nullptr);
  ~TFormIniBuh() override;

  QWidget* PMain;
  QLabel* LPlan;
  TAmbFldSqlLookup* EPlan;
  QLabel* LPlace;
  TAmbFldRefLookup* EPlace;
  QLabel* LAcc;
  TAmbFldRefLookup* EAcc;
  QLabel* LCBC;
  TFldEdit* ECBC;

  // Fills the window with the current values and applies the rights.
  void Setup();
  // Takes the window's values as the current ones and stores them.
  void Apply();
  QString CurPlan() const;
  QString CurPlace() const;
  QString CurBaseAcc() const;

protected:
  void FormShow() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void UsePlanForAccounts();
  TTableRec FRec;
};

// Runs the settings window; true when confirmed. A cancelled window leaves the chart as it was.
bool ShowBuhSettingsDialog();
