#pragma once
#include "AmbDateTime.h"
#include "AmbForm.h"

#include <memory>

class TAmbQuery;

// "Расшифровка требования на пеню": never shown; it carries the two queries of the payments
// text for one run, the payment documents and their allocations.
class TFormPDogPay : public TAmbForm {
  Q_OBJECT
public:
  explicit TFormPDogPay(QWidget* Parent = nullptr);
  ~TFormPDogPay() override;
  std::unique_ptr<TAmbQuery> qPayHeader;
  std::unique_ptr<TAmbQuery> qPayDetail;
  // Titles and calculated texts of the allocations, once they are open.
  void PrepareDetail();
};

// "Оплаты": false, and no file, when no payment document paid the contract's bills up to DateTo;
// false when a query failed (shown), the text so far kept in the file.
bool WriteContractPaymentsText(const QString& FileName, int Payer, const QString& NumDem, const QString& Place, TDateTime DateDem,
                               TDateTime DateTo);
