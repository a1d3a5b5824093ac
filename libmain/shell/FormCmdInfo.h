#pragma once
#include "AmbForm.h"

class QPlainTextEdit;

// The command-line help: the lines in the memo eInfo; any key pressed there closes the window.
class TFormCmdInfo : public TAmbForm {
  Q_OBJECT
public:
  explicit TFormCmdInfo(QWidget* Parent = nullptr);

  QPlainTextEdit* eInfo;
  void SetLines(const QStringList& Lines);

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};
