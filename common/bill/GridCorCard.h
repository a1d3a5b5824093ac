#pragma once
#include "AmbDateTime.h"
#include "GridTools.h"

#include <functional>
#include <memory>

class QAction;
class TAmbQuery;
class TFltBits;
class TFltBoolean;
class TFltCou;
class TFltDate;
class TFltField;
class TFltLook;
class TFltSelect;
class TFltWrpPlace;
class TGridCorCard;
class TprRefPayForm;

// The card's mailing: the packet window of the program that mails (setl) for this card and its
// addresses; empty in a program without mailing, which then offers no "Рассылка".
extern std::function<void(TGridCorCard* Card, const QString& Addresses)> CorCardPacketHook;
// The stamp and signature pictures of a mailed act.
extern std::function<void(TprRefPayForm& Form)> CorCardMailPicturesHook;

// "Карточка корреспондента": the bills and payments of one correspondent in a period as debit
// and credit between the opening and closing saldo, optionally with their entries; the
// reconciliation act printed, as an Excel report or mailed. The card lives in a table of its
// own (its name numbered per window) that every refresh refills and both acts read; it goes
// with the window.
class TGridCorCard : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCorCard(QWidget* Parent = nullptr);
  ~TGridCorCard() override;

  TFltDate* FltDate = nullptr;
  TFltLook* FltBilGroup = nullptr;
  TFltBits* FltBilDir = nullptr;
  TFltWrpPlace* FltBilPlace = nullptr;
  TFltSelect* FltBilCodeType = nullptr;
  TFltLook* FltPayGroup = nullptr;
  TFltBits* FltPayDir = nullptr;
  TFltWrpPlace* FltPayPlace = nullptr;
  TFltSelect* FltPayCodeType = nullptr;
  TFltSelect* FltCor = nullptr;
  TFltField* FltSrcFin = nullptr;
  TFltBoolean* FltPayWithPrv = nullptr;
  // The invoice variant's centre flag over bills and payments.
  TFltCou* FltReg = nullptr;

  QAction* NPrActSver = nullptr;
  QAction* NPrActSver1 = nullptr;
  QAction* NClientVisible = nullptr;
  QAction* NInnKppVisible = nullptr;
  QAction* nRecVisible = nullptr;
  QAction* nEmpVisible = nullptr;
  QAction* NActSverXL = nullptr;
  QAction* nMail = nullptr;

  // invoice's copy: no mailing, the places of the bill section, the centre flag filter.
  void SetInvoiceVariant();
  QString CorrTable() const { return FCorr; }
  int CorSprNum() const;
  int CorCode() const;
  // The correspondent filter's text before its parenthesis.
  QString CorName() const;
  TDateTime PeriodBeg() const;
  TDateTime PeriodEnd() const;

  // The printed act; Mail draws the stamp and signatures in and prints without a preview.
  bool NPrActSverClick(bool Mail);
  // The Excel act of report item kind Kind.
  void PrintReconciliationActXL(int Kind);
  void SendReconciliationAct();

  bool EditFilter() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void BuildQuery() override;
  void AfterReopen() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;

private:
  QString DocCondition(bool Bills, int Direction);
  bool DirTicked(bool Bills, int Direction) const;
  void EnsureTable();
  void FillCard();
  std::unique_ptr<TAmbQuery> QTmp;
  QString FCorr;
  bool FBuilding = false;
  bool FInvoice = false;
};

// Opens the program's card (invoice's variant with InvoiceVariant), its filter asked first.
void OpenCorCard(bool InvoiceVariant);
