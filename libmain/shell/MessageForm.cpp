#include "MessageForm.h"

#include "AmbApplication.h"
#include "AmbFormIni.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <cstdlib>

TMessageForm* MessageForm = nullptr;

namespace {
bool GWaitCursor = false;
}  // namespace

TAmbGauge::TAmbGauge(QWidget* Parent) : QProgressBar(Parent) { setTextVisible(false); }

int GetGaugeValue(QProgressBar* Gauge, int Kind) {
  switch (Kind) {
    case 0: return Gauge->minimum();
    case 1: return Gauge->maximum();
    default: return Gauge->value();
  }
}

void SetGaugeValue(QProgressBar* Gauge, int Kind, int Value) {
  switch (Kind) {
    case 0: Gauge->setMinimum(Value); break;
    case 1: Gauge->setMaximum(Value); break;
    default: Gauge->setValue(Value); break;
  }
}

TMessageForm::TMessageForm(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("MessageForm"));
  AmbFormIni1 = new TAmbFormIni(this);
  LProcess = new QLabel(QStringLiteral("Идет процесс обработки данных"), this);
  LProcess->setObjectName(QStringLiteral("LProcess"));
  LBreak = new QLabel(QStringLiteral("(Для отмены - нажмите Enter или Alt+F4)"), this);
  LBreak->setObjectName(QStringLiteral("LBreak"));
  BtnBreak = new QPushButton(QStringLiteral("Отмена"), this);
  BtnBreak->setObjectName(QStringLiteral("BtnBreak"));
  SetButtonModalResult(BtnBreak, mrCancel);
  connect(BtnBreak, &QPushButton::clicked, this, [this] {
    if (!InModal()) close();
  });
  Gauge = new TAmbGauge(this);
  Gauge->setObjectName(QStringLiteral("Gauge"));
  Gauge->setGeometry(8, 43, 216, 25);
  resize(320, 112);
}

TMessageForm::~TMessageForm() {
  if (MessageForm == this) MessageForm = nullptr;
}

void TMessageForm::SetProgress(int Value) {
  Steps = Value;
  const int min = Gauge->minimum();
  const int max = Gauge->maximum();
  if (max == min) Gauge->setValue(Value);
  else Gauge->setValue(min + int(std::abs(qint64(Value)) % (qint64(max) - min)));
}

void TMessageForm::CloseQuery(bool& CanClose) {
  TAmbForm::CloseQuery(CanClose);
  if (!CanClose) return;
  CanClose = CanBreak;
  if (CanClose) Broken = true;
}

void TMessageForm::showEvent(QShowEvent* Event) {
  TAmbForm::showEvent(Event);
  Broken = false;
  SetProgress(Steps);
}

void TMessageForm::resizeEvent(QResizeEvent* Event) {
  TAmbForm::resizeEvent(Event);
  const int w = width();
  for (QWidget* c : {static_cast<QWidget*>(LProcess), static_cast<QWidget*>(LBreak)}) {
    c->adjustSize();
    c->move((w - c->width()) / 2, c == LProcess ? 8 : 24);
  }
  BtnBreak->resize(std::max(75, BtnBreak->sizeHint().width()), 25);
  BtnBreak->move((w - BtnBreak->width()) / 2, 77);
  const int margin = w / 50;
  Gauge->setGeometry(margin, Gauge->y(), w - 2 * margin, Gauge->height());
}

void ShowProgressForm(int Max) {
  if (!MessageForm) MessageForm = new TMessageForm();
  TMessageForm* form = MessageForm;
  form->Gauge->setMaximum(Max);
  if (QWidget* main = TAmbApplication::MainForm()) form->setWindowTitle(main->windowTitle());
  form->EnsureLoaded();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    form->move(area.center() - QPoint(form->width() / 2, form->height() / 2));
  }
  if (!GWaitCursor) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    GWaitCursor = true;
  }
  form->show();
  form->repaint();
  QApplication::processEvents();
}

void CloseProgressForm() {
  TMessageForm* form = MessageForm;
  MessageForm = nullptr;
  struct TRestoreCursor {
    ~TRestoreCursor() {
      if (GWaitCursor) {
        QApplication::restoreOverrideCursor();
        GWaitCursor = false;
      }
    }
  } restore;
  delete form;
}
