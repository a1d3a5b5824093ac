#include "FormCmdInfo.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

TFormCmdInfo::TFormCmdInfo(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormCmdInfo"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  eInfo = new QPlainTextEdit(this);
  eInfo->setObjectName(QStringLiteral("eInfo"));
  eInfo->setReadOnly(true);
  eInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
  eInfo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  eInfo->installEventFilter(this);
  layout->addWidget(eInfo);
  setMinimumSize(520, 320);
}

void TFormCmdInfo::SetLines(const QStringList& Lines) {
  // A help text may hold its own line breaks (CR LF): the memo breaks the line there.
  eInfo->setPlainText(Lines.join(QLatin1Char('\n')).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

bool TFormCmdInfo::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == eInfo && Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    // A modifier alone is no key pressed yet.
    if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta) {
      SetModalResult(mrOk);
      if (!InModal()) close();
      return true;
    }
  }
  return TAmbForm::eventFilter(Watched, Event);
}
