#pragma once
#include "MTable.h"

#include <QtCore/QList>
#include <QtWidgets/QDialog>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableWidget;

// The choice of the advance payment an advance VAT invoice is printed for: the payments of a
// bill registered after its bill for payment and before the invoice itself.
class TFormAvansSFChoice : public QDialog {
  Q_OBJECT
public:
  explicit TFormAvansSFChoice(QWidget* Parent = nullptr);
  ~TFormAvansSFChoice() override;

  int BillKey = 0;
  // The chosen allocation (KeyLsp, DatePay, SumPay, PayNumReg).
  std::unique_ptr<TMTable> Rec;
  int ChosenKey() const { return FChosenKey; }

  QTableWidget* Grid;
  QLineEdit* EDate;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;

  // Reads the payments; more than one: the dialog asks, the latest preselected; exactly one:
  // chosen without asking. True when a payment is chosen.
  bool Choose();
  // The allocation keys of the bill's advance payments, in payment order.
  void ListAdvancePayments(QList<int>& List);

private:
  void Load();
  void Pick(int Row);
  std::unique_ptr<TMTable> FRows;
  int FChosenKey = 0;
};
