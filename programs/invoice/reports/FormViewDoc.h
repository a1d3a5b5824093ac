#pragma once
#include "AmbForm.h"

class QSplitter;
class TFormDataSet;

// An invoice list above a payment list, each in its own panel.
class TFormViewDoc : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormViewDoc(QWidget* Parent = nullptr);
  QWidget* pBill;
  QWidget* pPay;
  QSplitter* Splitter1;
};

// Shows the lists (either may be null; with neither nothing happens) in one modal window,
// read-only, opened without asking their filters; both are closed when it closes.
void ViewDocLists(TFormDataSet* BillList, TFormDataSet* PayList);
