#include "GaugeMessageForm.h"

#include "AmbApplication.h"
#include "AmbQuery.h"
#include "MessageForm.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

TGaugeMessageForm* GaugeMessageForm = nullptr;
bool GaugeCancelled = false;

namespace {

bool GCursorSet = false;

void StartGaugeWindow(int Step, bool OnTop) {
  // Only one gauge at a time: a window left from an earlier start goes.
  StopGauge();
  auto* form = new TGaugeMessageForm();
  GaugeMessageForm = form;
  form->Step = Step;
  if (OnTop) form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (QWidget* main = TAmbApplication::MainForm()) form->setWindowTitle(main->windowTitle());
  GaugeCancelled = false;
  if (!GCursorSet) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    GCursorSet = true;
  }
  form->show();
  form->BtnCancel->setFocus();
  form->repaint();
  form->Timer->start();
}

}  // namespace

TGaugeMessageForm::TGaugeMessageForm(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("GaugeMessageForm"));
  setFixedSize(290, 112);
  LProcess = new QLabel(QStringLiteral("Идет процесс обработки данных"), this);
  LProcess->setObjectName(QStringLiteral("LProcess"));
  LBreak = new QLabel(QStringLiteral("(Для отмены - нажмите Enter или Alt+F4)"), this);
  LBreak->setObjectName(QStringLiteral("LBreak"));
  for (QLabel* l : {LProcess, LBreak}) {
    l->adjustSize();
    l->move((width() - l->width()) / 2, l == LProcess ? 6 : 22);
  }
  BtnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  BtnCancel->setDefault(true);
  BtnCancel->setGeometry((width() - 75) / 2, 76, 75, 25);
  connect(BtnCancel, &QPushButton::clicked, this, [this] { close(); });
  Gauge = new TAmbGauge(this);
  Gauge->setObjectName(QStringLiteral("Gauge"));
  Gauge->setGeometry(37, 43, 216, 25);
  Gauge->setValue(0);
  Timer = new QTimer(this);
  Timer->setObjectName(QStringLiteral("Timer"));
  Timer->setInterval(200);
  connect(Timer, &QTimer::timeout, this, &TGaugeMessageForm::TimerTick);
}

void TGaugeMessageForm::TimerTick() {
  const int min = Gauge->minimum();
  const int max = Gauge->maximum();
  int next = Gauge->value() + Step;
  if (next > max) next = min + (next - max - 1) % (max - min + 1);
  Gauge->setValue(next);
}

void TGaugeMessageForm::CloseQuery(bool& CanClose) {
  TAmbForm::CloseQuery(CanClose);
  if (CanClose) {
    GaugeCancelled = true;
    Timer->stop();
  }
}

void StartGauge(int Step) { StartGaugeWindow(Step, false); }

void StartGaugeOnTop(int Step) { StartGaugeWindow(Step, true); }

void StopGauge() {
  TGaugeMessageForm* form = GaugeMessageForm;
  GaugeMessageForm = nullptr;
  delete form;
  if (GCursorSet) {
    QApplication::restoreOverrideCursor();
    GCursorSet = false;
  }
}

bool GaugeRunStep(TAmbQuery* Query) {
  GaugeCancelled = false;
  if (!TryRunQuery(Query, false)) {
    try {
      StopGauge();
    } catch (...) {
    }
    GaugeCancelled = true;
    Query->Close();
  }
  QApplication::processEvents();
  return !GaugeCancelled;
}
