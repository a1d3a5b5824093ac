#pragma once
#include "MfDocReport.h"
#include "PrForm.h"

#include <QtCore/QList>

class QLineEdit;

// The names proposed to the signatory windows of the waybill and the act: replaced only when the
// document's lines have one distinct pair of persons. ReceiptOrWaybill: the handed-over name is
// the debit side's (else the credit side's).
void ProposeMoveNames(int DocKey, bool ReceiptOrWaybill, QString& Adopt, QString& Yield);

// "НАКЛАДНАЯ на внутреннее перемещение основных средств": the signatories of the waybill, or
// (CardOnly) only "Карточку заполнил" for the inventory card.
class TFormCfgInvoice : public TFormMfAct {
  Q_OBJECT
public:
  explicit TFormCfgInvoice(bool CardOnly = false, QWidget* Parent = nullptr);
  QLineEdit *EAdoptDol, *EAdoptFIO, *EYieldDol, *EYieldFIO, *EBuhFIO, *EBossDol, *EBossFio, *eRabDol, *ERabFio;
  QFrame* pRAb;
  // The proposals shown instead of the saved names.
  QString AdoptName, YieldName;
  void ReadTexts() override;
  void WriteTexts() override;

private:
  bool FCardOnly;
};

// The waybill on the internal movement of fixed assets, form 0504102.
class TPrintInvoice : public TPrDetailForm {
public:
  TPrintInvoice();
  void PrepareQueries(int DocKey);
  void SetDocKey(int Key) override { PrepareQueries(Key); }
  TprLabel *lCapt, *lDate, *lDay, *lMonth, *lYear, *lCurrFirm, *lComm, *lName, *lDocDate, *lInvNum, *lInvNum1;
  QList<TprLabel*> lDbSbd, lDbMol, lKrSbd, lKrMol;
  TprLabel *lDbAnl, *lDbAcc, *lKrAnl, *lKrAcc, *lCost;
  TprLabel *LYieldDol, *LAdoptDol, *LBossDol, *LYieldFIO, *LAdoptFIO, *LBuhFIO, *LBossFio;

private:
  void TitleQRAfterOpen();
  void DetailPPBeforePrint();
  void FooterPPBeforePrint();
};

// The waybill of an internal transfer after its signatory window.
void PrintInvoiceOS2(int DocKey);
