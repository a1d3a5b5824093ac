#pragma once
#include "AmbForm.h"
#include "Currency.h"
#include "GridTools.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TAmbQuery;
class TPPltTrbForm;
class TPSFStdVForm;

// "Печать требований ": how many documents to print from the current number.
class TFGrpPrn : public TAmbForm {
  Q_OBJECT
public:
  explicit TFGrpPrn(QWidget* Parent = nullptr);
  QLabel* lNumber;
  QLineEdit* eNum;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;
};

// Shows TFGrpPrn with Caption, StartText after "Печатать начиная с номера " and Count proposed;
// "Выполнить" stores the number typed (0 when none) into Count.
bool AskGroupPrintRange(int& Count, const QString& StartText, const QString& Caption);

// "Набор для пакетной печати": the rows of the packet set tmp_PltTp, deleted from and printed in
// runs: invoices, requirements with and without acceptance, the register. In bill mode the VAT
// rate of each document comes from the bill's tax lines; rest packets keep the set's own.
class TPackPrintGridForm : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TPackPrintGridForm(QWidget* Parent = nullptr);
  ~TPackPrintGridForm() override;

  bool Mode = true;
  QLineEdit* eCnt;
  QLineEdit* eSum1;
  QMenu* nPackPrint;
  QAction* nPrintReestr;
  QAction* nPrintAllSF;
  QAction* nPrintAllTrbA;
  QAction* nPrintAllTrb;
  QMenu* nPrintByNum;
  QAction* nNumSF;
  QAction* nNumTrbA;
  QAction* nNumTrb;
  std::unique_ptr<TAmbQuery> QTmp;

  // The total of SumPrc over the rows of the last opening.
  Currency Total() const { return FTotal; }

  void PrintInvoices(int Start, int Count);
  void PrintRequirements(int Start, int Count, bool WithAcceptance);
  void PrintRegister(int Count, Currency Sum);
  void FillInvoice(TAmbQuery* Query, TPSFStdVForm* Form);
  void FillRequirement(TAmbQuery* Query, TPPltTrbForm* Form, bool WithAcceptance);

  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void AfterOpen() override;
  bool RunEditForm(int Action, Variant& Key) override;

private:
  // Start and count of the rows a print takes: all for a start or a count of 0.
  static void PrintRange(int& Start, int& Count);
  // The packet's bills from Start on, in a table of their own, given to Print; the table goes after.
  void PrintPacketBills(int Start, int Count, bool Requirements, const std::function<void(TAmbQuery*)>& Print);
  void PrintByNumbers(int Kind);
  QString FBillTable;
  Currency FTotal;
};

// The rows of Table (KeyBill) whose every block carries exactly one "%" tax line, all of the
// same rate, get that rate as TaxRate; the others keep theirs.
void DerivePacketTaxRates(TAmbQuery* Query, const QString& Table);
// Opens the packet window over tmp_PltTp, which the caller has filled and numbered.
void ShowPackPrintGrid(bool Mode);
