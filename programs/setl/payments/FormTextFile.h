#pragma once
#include "AmbForm.h"

class QPlainTextEdit;

// A text file of windows-1251 shown read-only in a fixed-pitch font, the file's name as title.
class TFormTextFile : public TAmbForm {
  Q_OBJECT
public:
  explicit TFormTextFile(QWidget* Parent = nullptr);
  // False when the file cannot be read.
  bool LoadFile(const QString& FileName);
  QPlainTextEdit* Memo;
};

// Opens FileName in a window of its own, which frees itself when closed.
void ShowTextFile(const QString& FileName);
