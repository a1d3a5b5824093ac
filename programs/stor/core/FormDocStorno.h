#pragma once
#include "ChildFormAvto.h"

class TDateEdit;
class TFldEdit;

// The date and number of a storno document, asked on the journal's record; the window writes
// nothing itself.
class TFormDocStorno : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormDocStorno(QWidget* Parent = nullptr);
  ~TFormDocStorno() override;

  QWidget* PMain;
  TDateEdit* EDateReg;
  TFldEdit* eNumReg;

  void GetModeName(QString& Text) override { Text.clear(); }
};
