#pragma once
#include "AmbForm.h"

#include <QtWidgets/QProgressBar>

class QLabel;
class QPushButton;
class TAmbFormIni;

// A plain smooth progress bar.
class TAmbGauge : public QProgressBar {
  Q_OBJECT
public:
  explicit TAmbGauge(QWidget* Parent = nullptr);
};

// Kind 0 the minimum, 1 the maximum, any other value the position.
int GetGaugeValue(QProgressBar* Gauge, int Kind);
void SetGaugeValue(QProgressBar* Gauge, int Kind, int Value);

// The progress window of long loops: a bar and "Отмена". Cancelling hides the window and sets
// Broken, which the loop checks; with CanBreak off the window cannot be closed.
class TMessageForm : public TAmbForm {
  Q_OBJECT
public:
  explicit TMessageForm(QWidget* Parent = nullptr);
  ~TMessageForm() override;

  // Steps := Value; the bar starts again from its minimum once Value passes the range.
  void SetProgress(int Value);

  QLabel* LProcess;
  QLabel* LBreak;
  QPushButton* BtnBreak;
  TAmbGauge* Gauge;
  TAmbFormIni* AmbFormIni1;
  bool CanBreak = true;
  bool Broken = false;
  int Steps = 0;

protected:
  void CloseQuery(bool& CanClose) override;
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
};

// The one progress window, while it exists.
extern TMessageForm* MessageForm;

// Makes and shows the progress window, centred on the screen, with the bar's maximum Max and
// the main window's caption; the wait cursor is on until CloseProgressForm.
void ShowProgressForm(int Max);
void CloseProgressForm();
