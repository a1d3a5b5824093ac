#include "GridMessage.h"

#include "AmbError.h"
#include "AmbIniFile.h"
#include "ShellSettings.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TGridMessage* GridMessage = nullptr;

namespace {

const QString kSection = QStringLiteral("TGridMessage");
const QString kCloseKey = QStringLiteral("Close");

// Elapsed milliseconds as a time of day, "H:mm:ss".
QString ElapsedText(qint64 ms) {
  const qint64 seconds = ms / 1000;
  return QStringLiteral("%1:%2:%3")
      .arg((seconds / 3600) % 24)
      .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

TGridMessage::TGridMessage(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("GridMessage"));
  resize(420, 300);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 4, 0, 0);
  layout->setSpacing(2);
  LProcess = new QLabel(QStringLiteral("Идет процесс обработки данных"), this);
  LProcess->setObjectName(QStringLiteral("LProcess"));
  LBreak = new QLabel(QStringLiteral("(Для отмены - нажмите Enter или Alt+F4)"), this);
  LBreak->setObjectName(QStringLiteral("LBreak"));
  for (QLabel* l : {LProcess, LBreak}) {
    l->setAlignment(Qt::AlignHCenter);
    layout->addWidget(l);
  }
  EMess = new QPlainTextEdit(this);
  EMess->setObjectName(QStringLiteral("EMess"));
  EMess->setReadOnly(true);
  EMess->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(EMess, 1);

  PBtn = new QFrame(this);
  PBtn->setObjectName(QStringLiteral("PBtn"));
  auto* panel = new QHBoxLayout(PBtn);
  panel->setContentsMargins(8, 4, 4, 4);
  EClose = new QCheckBox(QStringLiteral("По завершении закрывать"), PBtn);
  EClose->setObjectName(QStringLiteral("EClose"));
  panel->addWidget(EClose);
  panel->addStretch(1);
  BtnBreak = new QPushButton(QStringLiteral("Отмена"), PBtn);
  BtnBreak->setObjectName(QStringLiteral("BtnBreak"));
  BtnBreak->setMinimumSize(75, 25);
  panel->addWidget(BtnBreak);
  layout->addWidget(PBtn);
  SetButtonModalResult(BtnBreak, mrCancel);
  connect(BtnBreak, &QPushButton::clicked, this, [this] {
    if (!InModal()) close();
  });
}

TGridMessage::~TGridMessage() {
  if (GridMessage == this) GridMessage = nullptr;
}

TGridMessage* TGridMessage::Start(const QString& Caption, bool CanBreak, bool CloseDefault, bool StayOnTop) {
  if (!GridMessage) GridMessage = new TGridMessage();
  TGridMessage* log = GridMessage;
  TAmbIniFile* store = ShellSettingsStore();
  log->EClose->setChecked(store ? store->ReadBool(kSection, kCloseKey, CloseDefault) : CloseDefault);
  log->setWindowTitle(Caption);
  log->Broken = false;
  log->TimePerLine = false;
  log->FStart.start();
  log->FLastLine.start();
  log->EMess->clear();
  log->PBtn->setVisible(CanBreak);
  log->LBreak->setVisible(CanBreak);
  log->setWindowFlag(Qt::WindowStaysOnTopHint, StayOnTop);
  log->show();
  QApplication::processEvents();
  return log;
}

void TGridMessage::AddLine(const QString& Line) {
  if (!GridMessage) Start(QString(), true, true, true);
  if (GridMessage->Broken) {
    FreeLog();
    throw EAmbError(QStringLiteral("Процесс прерван"));
  }
  GridMessage->AddOwnLine(Line);
  QApplication::processEvents();
}

void TGridMessage::AddOwnLine(const QString& Line) {
  QTextDocument* doc = EMess->document();
  QTextCursor cursor(doc);
  if (!doc->isEmpty()) {
    const qint64 elapsed = TimePerLine ? FLastLine.elapsed() : FStart.elapsed();
    cursor.insertText(ElapsedText(elapsed) + QLatin1Char(' '));
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(Line + QLatin1Char('\n'));
  } else {
    cursor.insertText(Line);
  }
  FLastLine.start();
  EMess->moveCursor(QTextCursor::Start);
}

void TGridMessage::Finish() {
  TGridMessage* log = GridMessage;
  if (!log) return;
  if (log->EClose->isChecked()) {
    FreeLog();
    return;
  }
  try {
    log->PBtn->setVisible(true);
    if (log->isVisible()) log->close();
    log->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    QApplication::processEvents();
    log->BtnBreak->setText(QStringLiteral("Закрыть"));
    log->ShowModal();
  } catch (...) {
    FreeLog();
    throw;
  }
  FreeLog();
}

void TGridMessage::FreeLog() {
  TGridMessage* log = GridMessage;
  GridMessage = nullptr;
  delete log;
}

void TGridMessage::CloseQuery(bool& CanClose) {
  TAmbForm::CloseQuery(CanClose);
  if (!CanClose) return;
  if (!PBtn->isVisibleTo(this)) {
    CanClose = false;
    return;
  }
  Broken = true;
  if (TAmbIniFile* store = ShellSettingsStore()) store->WriteBool(kSection, kCloseKey, EClose->isChecked());
}
