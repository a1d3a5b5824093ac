#pragma once
#include "MfDocReport.h"

// The requisition-invoice M-11 of a document's assets: a receipt prints each line's credit
// side, any other kind its debit side.
class TMfNakl_M11 : public TMfDocReport {
  Q_OBJECT
public:
  explicit TMfNakl_M11(QObject* Owner = nullptr);
  void Prepare() override;
};

// "Требование-накладная форма № М11": who asked, who permitted, who released and received.
class TFormNakl_M11 : public TFormMfAct {
  Q_OBJECT
public:
  explicit TFormNakl_M11(QWidget* Parent = nullptr);

  QLineEdit* ETreb;
  QLineEdit* eRazr;
  QLineEdit* eRazrG;
  QLineEdit* EOtpustilDol;
  QLineEdit* EOtpustilFIO;
  QLineEdit* EPolutsilDol;
  QLineEdit* EPolutsilFIO;
  QLineEdit* EKogo;

  void ReadTexts() override;
  void WriteTexts() override;
};

void PrintNaklM11(int Kind, int DocKey);
