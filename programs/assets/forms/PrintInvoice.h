#pragma once
#include "MoveDocForms.h"

#include <QtCore/QList>

class QLineEdit;

// "НАКЛАДНАЯ на внутреннее перемещение основных средств": the signatories of the waybill, or
// (CardOnly) only "Карточку заполнил" for the inventory card.
class TFormCfgInvoice : public TFormCfgMove {
  Q_OBJECT
public:
  explicit TFormCfgInvoice(bool CardOnly = false, QWidget* Parent = nullptr);
  QLineEdit *EBossDol, *EBossFio, *eRabDol, *ERabFio;
  QFrame* pRAb;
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
  mfband::TMoveDocHead Head;
  TprLabel *lCurrFirm, *lComm, *lName, *lDocDate, *lInvNum, *lInvNum1;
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
