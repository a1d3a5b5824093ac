#pragma once
#include "FormClrSync.h"

class TSetlSection;

// "Импорт платежей из ЦОП": asks the settlement centre for its payment statements of one
// district; they land in ClrPay.
class TFormImpClr : public TFormClrSync {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormImpClr(QWidget* Parent = nullptr);

  // The section whose server is asked; its call-back port becomes the listener's.
  void SetSection(TSetlSection* Section);

protected:
  qint32 Kind() const override;
  qint32 Direction() const override;
  TSyncServer Server() const override;

private:
  TSetlSection* FSection = nullptr;
};

// The import window, modal; true when a result arrived.
bool ShowImpClr(QWidget* Owner, TSetlSection* Section);
