#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <memory>

class TAmbFldRefLookup;
class TBilRec;
class TDateEdit;
class TFldEdit;
class TFldsRec;
class TTableRec;

// The invoices of movement documents: generated from a document's lines or attached, linked to
// the document in TblToTbl, printed.

// "По данному документу уже есть Счет-фактура..." for a document with an invoice; empty when it
// has none.
QString ExistingDocInvoiceText(int DocKey);
// Why no invoice can be made for the document (empty when one can).
QString DocBillRefusal(const TFldsRec& Doc);
// A new bill filled from the document and the assets settings.
void FillBillFromDoc(TFldsRec& Bill, const TFldsRec& Doc);
// The bill, its calculation line, a nomenclature line per asset, the tax line of TaxKey (0:
// none), the recalculation and the link in one transaction. A document without lines writes
// nothing and says so; failures raise and leave nothing.
bool WriteDocBill(TTableRec& Bill, int DocKey, int TaxKey, const QString& CalcName);
// Links the unlinked invoice BillKey to the document: the document row locked, the existing-
// invoice test and the link in one transaction. False with the message when it has one.
bool AttachDocInvoice(int DocKey, int BillKey);
// Prints the document's linked invoice; "Печать возможна только по созданным Счет-фактурам."
// without one.
bool PrintDocInvoice(int DocKey, bool Preview, bool AskCopies);

// The generation window of a document's invoice.
class TMakeBillForm : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TMakeBillForm(QWidget* Parent = nullptr);
  ~TMakeBillForm() override;

  QWidget* PMain;
  TAmbFldRefLookup* ECodeType;
  TFldEdit* ENumReg;
  TDateEdit* eDateReg;
  TFldEdit* eNumDoc;
  TDateEdit* eDateDoc;
  class TMonthYearEdit* ePeriod;
  TAmbFldRefLookup* EPlace;
  TAmbFldRefLookup* ECodeTax;
  TAmbFldRefLookup* ECodePay;
  TAmbFldRefLookup* ECodeRec;
  TAmbFldRefLookup* ECodeSrc;
  TAmbFldRefLookup* ECodeDst;
  TFldEdit* eComm;
  TFldEdit* ENumRec;
  TDateEdit* EDateRec;
  TAmbFldRefLookup* EBudCode;
  class TFldComboBox* ESrcFin;
  TFldEdit* EBClasCode;
  TBilRec* Bill() const { return FBill.get(); }
  int DocKey = 0;

  // Opens the window on a new bill of the document.
  void Setup(const TFldsRec& Doc);
  void GetCaptionText(QString& Text) override;
  void GetOkCaption(QString& Text) override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void ENumRegButtonClick();

private:
  std::unique_ptr<TBilRec> FBill;
};

// The document's checks, then the generation window; true when it was closed with "Выполнить".
bool MakeBillFromDoc(const TFldsRec& Doc);

class TFltField;

// The invoices linked to one movement document.
class TGridLstBill : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridLstBill(QWidget* Parent = nullptr);
  ~TGridLstBill() override;

  QAction* BtnAttach;
  QAction* nPrintDoc;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  TFormClass GetEditFormClass(int Action) override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void GetColumns(QStringList& List) override;
  void AfterReopen() override;
  bool ExecuteAction(int Action) override;

  int DocKey() const;
  // "Присоединить": an unlinked invoice of the document's month, direction and workplace.
  void BtnAttachClick();
  void nPrintDocClick();

private:
  std::unique_ptr<TBilRec> FRec;
};

// "СФ": the invoices of one direction that no movement document has yet, with their total last.
class TGridBilNoMf : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilNoMf(QWidget* Parent = nullptr);
  ~TGridBilNoMf() override;

  int FlgDir = 1;
  TFltField* FltDateReg = nullptr;
  TFltField* FltBilPlace = nullptr;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  TFormClass GetEditFormClass(int Action) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void GetOrderBy(QString& Text) override;
  void GetColumns(QStringList& List) override;
  void RefreshActionControls() override;

private:
  std::unique_ptr<TBilRec> FRec;
};

// The invoice list of the document, modal; another centre's document may only be viewed.
int ShowDocInvoices(TFldsRec* Doc);
