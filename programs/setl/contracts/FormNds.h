#pragma once
#include "ChildFormAvto.h"

class QLineEdit;
class TFldEdit;

// "НДС": the VAT rate and amount of a contract header over its sum; with a rate the amount is
// the rate's, only with rate 0 can it be typed freely.
class TFormNds : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormNds(QWidget* Parent = nullptr);
  ~TFormNds() override;

  TFldEdit* eObjSum;
  TFldEdit* eTaxSum;
  TFldEdit* eTaxRate;
  QLineEdit* eTotal;

  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  bool CheckBeforeSave() override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void ApplyRate();
};
