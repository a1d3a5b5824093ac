#pragma once
#include "AmbForm.h"

#include <QtCore/QElapsedTimer>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The process log of a long operation: one line per step, newest first, each earlier line
// with the time it took. "Отмена" stops the operation at its next line; "По завершении
// закрывать" decides whether the log stays open for reading at the end.
class TGridMessage : public TAmbForm {
  Q_OBJECT
public:
  explicit TGridMessage(QWidget* Parent = nullptr);
  ~TGridMessage() override;

  // Makes the window when there is none and shows it, emptied, titled Caption.
  static TGridMessage* Start(const QString& Caption, bool CanBreak, bool CloseDefault, bool StayOnTop);
  // Adds Line at the top (starting the log when there is none). After a cancel: frees the
  // window and raises "Процесс прерван".
  static void AddLine(const QString& Line);
  // The end of the operation: closes the log, or shows it modally with "Закрыть" when
  // "По завершении закрывать" is not ticked.
  static void Finish();
  static void FreeLog();

  QLabel* LProcess;
  QLabel* LBreak;
  QPlainTextEdit* EMess;
  QFrame* PBtn;
  QPushButton* BtnBreak;
  QCheckBox* EClose;
  bool Broken = false;
  // Times since the previous line instead of since the start.
  bool TimePerLine = false;

protected:
  void CloseQuery(bool& CanClose) override;

private:
  void AddOwnLine(const QString& Line);
  QElapsedTimer FStart;
  QElapsedTimer FLastLine;
};

// The one process log, while it exists.
extern TGridMessage* GridMessage;
