#pragma once
#include "ChildFormAvto.h"

class TFldEdit;

// "Перенумерация": the first number and the step of a renumbering, two plain edits.
class TFormGetRenum : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormGetRenum(QWidget* Parent = nullptr);

  TFldEdit* eBeg;
  TFldEdit* eInc;

  void GetOkCaption(QString& Text) override;
};

// Asks for the first number and the step, offering Start and Step (1 when not positive). On OK
// both take the texts as whole numbers (a text that is not one raises) and the answer is true.
bool AskRenumbering(int& Start, int& Step);
