#pragma once
#include "MfDocReport.h"
#include "PrForm.h"

class QLineEdit;
class TDataSet;
class TPrinterPreview;

// What the acceptance-transfer act (OS-1) and the internal-movement waybill (OS-2) of a movement
// document have alike: their head, the persons who hand over and receive, and the way they are
// asked for before printing.

// The names proposed to the signatory windows of the waybill and the act: replaced only when the
// document's lines have one distinct pair of persons. ReceiptOrWaybill: the handed-over name is
// the debit side's (else the credit side's).
void ProposeMoveNames(int DocKey, bool ReceiptOrWaybill, QString& Adopt, QString& Yield);

// A signatory window with "Принял", "Сдал" and "Главный бухгалтер".
class TFormCfgMove : public TFormMfAct {
  Q_OBJECT
public:
  QLineEdit *EAdoptDol = nullptr, *EAdoptFIO = nullptr, *EYieldDol = nullptr, *EYieldFIO = nullptr, *EBuhFIO = nullptr;
  // The proposals shown instead of the saved names.
  QString AdoptName, YieldName;

protected:
  explicit TFormCfgMove(const QString& Caption, QWidget* Parent = nullptr);
  // The panels pAdopt, pYield and pBuh, in that order.
  void AddMovePanels();
  void ReadMoveTexts();
  void WriteMoveTexts();
};

// Proposes the document's persons, shows the window and saves its texts; false when cancelled.
bool AskMoveSignatories(TFormCfgMove& Form, int DocKey, bool ReceiptOrWaybill);

// The printer in the default preview mode while it lives, its own mode back after.
class TDefaultPreviewMode {
public:
  TDefaultPreviewMode();
  ~TDefaultPreviewMode();
  TPrinterPreview* Printer() const { return FPrinter; }

private:
  TPrinterPreview* FPrinter;
  bool FSaved;
};

namespace mfband {

// The head on Band of a form Width wide: the form's name and OKUD code, the caption line, the
// heading, then on one line the date in words from DateX and the date box.
struct TMoveDocHead {
  TprLabel *Capt = nullptr, *Date = nullptr, *Day = nullptr, *Month = nullptr, *Year = nullptr;
  void Build(QWidget* Band, int Width, int DateX, const QString& Form, const QString& Code, const QString& Heading);
  // Prefix and the document's DocNum, its DocDate.
  void Fill(TDataSet* Doc, const QString& Prefix) const;
};

// The saved signatories' positions and short names ("/ name /").
void FillMoveSigns(TprLabel* AdoptDol, TprLabel* AdoptFIO, TprLabel* YieldDol, TprLabel* YieldFIO, TprLabel* BuhFIO);

}  // namespace mfband
