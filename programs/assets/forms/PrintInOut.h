#pragma once
#include "MoveDocForms.h"

#include <QtCore/QList>

class QLineEdit;

// "Акт приемки-передачи основных средств": the signatories of the act and its commission.
class TFormCfgInOut : public TFormCfgMove {
  Q_OBJECT
public:
  explicit TFormCfgInOut(QWidget* Parent = nullptr);
  QList<QLineEdit*> EDol, EFIO;  // members 1 to 4
  void ReadTexts() override;
  void WriteTexts() override;
};

// The acceptance-transfer act of fixed assets, form 0504101, for a receipt (the receiver's
// columns) or a write-off (the sender's). Its three tables are printed by its own band loop:
// a row that does not fit moves to a new page under its table's header again.
class TPrintInOut : public TPrDetailForm {
public:
  TPrintInOut();
  ~TPrintInOut() override;

  void PrepareTitle() override;
  void PrepareTitle(int DocKey);
  void PrepareDetail(bool Receipt);
  void PrintAct();

  TPrintPanel *PageHeaderPP1, *DetailPP1, *HeaderPP2, *PageHeaderPP2, *DetailPP2, *EndPagePP;
  mfband::TMoveDocHead Head;
  TprLabel *lCurrFirm, *lComm, *lName;
  // Sender's and receiver's columns: subdivision, MOL, inventory number, analytic code, account,
  // each over two lines.
  QList<TprLabel*> lSend, lRecv;
  TprLabel *lPassport, *lSerNum, *lMnfDate, *lActDate, *lCost, *lLoss, *lAmrCode, *lNorm;
  QList<TprLabel*> EDol, EFIO;
  TprLabel *EAdoptDol, *EYieldDol, *EAdoptFIO, *EYieldFIO, *EBuhFIO;

private:
  void TitleQRAfterOpen();
  void DetailPPBeforePrint();
  void EndPagePPBeforePrint();
  void ComputeMargins();
  void NewPage();
  void PrintBand(TPrintPanel* Band);
  void PrintTable(TPrintPanel* Header, TPrintPanel* Detail);
  bool FReceipt = true;
  int FTop = 0, FLeft = 0, FBottom = 0;
  bool FLastCopy = true;
};

// The act of a receipt (Receipt) or a write-off after its signatory window.
void PrintActInOut(int DocKey, bool Receipt);
