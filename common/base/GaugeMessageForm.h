#pragma once
#include "AmbForm.h"

class QLabel;
class QPushButton;
class QTimer;
class TAmbGauge;
class TAmbQuery;

// The busy window of long runs of SQL steps: a bar that moves by itself and "Отмена". Closing it
// in any way (the button, Enter, Alt+F4) sets GaugeCancelled, which GaugeRunStep answers.
class TGaugeMessageForm : public TAmbForm {
  Q_OBJECT
public:
  explicit TGaugeMessageForm(QWidget* Parent = nullptr);

  QLabel* LProcess;
  QLabel* LBreak;
  QPushButton* BtnCancel;
  QTimer* Timer;
  TAmbGauge* Gauge;
  // The bar's advance on each tick of the timer.
  int Step = 1;

  // One tick: the bar moves by Step and starts again from its minimum past the maximum.
  void TimerTick();

protected:
  void CloseQuery(bool& CanClose) override;
};

// The one gauge window while it is shown, and the flag the user's cancel sets.
extern TGaugeMessageForm* GaugeMessageForm;
extern bool GaugeCancelled;

// Shows a new gauge window (a shown one is replaced) with the main window's caption and the wait
// cursor; the cancel flag is cleared.
void StartGauge(int Step);
// The same, kept on top of the other windows.
void StartGaugeOnTop(int Step);
// Frees the window when there is one; the cursor is the default again.
void StopGauge();
// Runs one step of SQL (not opened); a failure is shown, stops the gauge and counts as a cancel
// (the query is closed, it stays the caller's). Pending events are processed afterwards, so a
// cancel pressed during the step is seen. True while not cancelled.
bool GaugeRunStep(TAmbQuery* Query);
