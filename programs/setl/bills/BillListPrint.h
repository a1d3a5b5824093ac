#pragma once
#include "AmbDateTime.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>

class QAction;
class QMenu;
class TFormActPS;
class TGridBil;
class TGridTools;
class TMessageForm;

// The print choices of the bill lists, kept while the program runs and shared by every list.
struct TBillPrintChoices {
  TDateTime BillPrintDate;
  bool ActTakeFromDialog = false;
  bool ActTakeFromContract = false;
  QString ActFirstPhrase;
  QString ActSecondPhrase;
  QString ActComment;
};
TBillPrintChoices& BillPrintChoices();
// The two choices of the act dialog back to their start (every new bill list does it);
// TakeFromContract: contracts carry their own invoice, act and list texts.
void ResetActPrintChoices(bool TakeFromContract);

// The prints the menu composes, each of one bill; tests replace them. Sheet prints answer false
// when the bill could not be printed (a marked run stops there).
struct TBillListPrintCalls {
  std::function<bool(TFormActPS* Dialog)> ShowActDialog;
  std::function<void(int BillKey, int Copies)> Act;
  std::function<bool(int BillKey)> InvoiceWithAct;
  std::function<bool(int BillKey)> AccountWithInvoice;
  std::function<void(TGridBil* Grid)> BillAndAct;
};
TBillListPrintCalls& BillListPrintCalls();

// The menu "Печать" of the bill list: the current and the marked documents through the bill
// print service, the act of services and the sheets that join a bill with its act or invoice.
class TBillListPrint : public QObject {
  Q_OBJECT
public:
  explicit TBillListPrint(TGridBil* Grid);
  ~TBillListPrint() override;

  QMenu* nCurDoc;
  QMenu* nSelDoc;
  QMenu* nAct;
  QMenu* nSchAct;
  QMenu* nAvSF;
  QMenu* nSFAct;
  QMenu* nSchSF;
  QAction* nPackPrint;
  QAction* nActSprList;
  // "Excel отчеты": the five documents of users' templates.
  QMenu* nExcelBill;
  // The progress window of a marked sheet print while it runs.
  TMessageForm* Progress = nullptr;

  // The items for legal entities only.
  void UpdateVisibility(bool Legal);
  // Enables "Авансовый счет-фактура" by the two queries over the selected bills.
  void UpdateAdvanceItem();

  // ---- the commands, as the menu items run them ----
  void PrintWithoutAccept(bool MarkedItem);
  void PrintRecall(bool MarkedItem);
  // Kind: 0 print, 1 preview, 2 print the marked bills.
  void PrintAct(int Kind);
  void PrintInvoiceWithAct(int Kind);
  void PrintAccountWithInvoice(int Kind);
  void PrintAccountAndAct(int Kind);

private:
  QMenu* ReportItem(QMenu* Parent, const char* Name, const QString& Caption, const QString& Config,
                    const std::function<void(int Kind)>& Run);
  // Fills the act dialog for the current bill; Phrases shows "Брать отсюда" and the phrases.
  TFormActPS* PrepareActDialog(bool Phrases);
  // The dialog's copies, or the configuration's when it gives less than one.
  int ActCopies(TFormActPS* Dialog) const;
  void KeepActChoices(TFormActPS* Dialog);
  void PrintSheets(int Kind, const std::function<bool(int)>& Print);
  // Print for each marked bill (the current one when none is marked) in one print batch; the
  // list goes back to the bill it stood on.
  void ForEachMarkedBill(const std::function<void()>& Print);
  TGridBil* FGrid;
  QAction* FBefore = nullptr;
  QList<QAction*> FLegalOnly;
};

// The bill and its act on one sheet: the current bill's account (one copy of "Schet"), then
// its act in the lower half of the same page. Runs inside the caller's print batch.
void PrintBillAndAct(TGridTools* Grid);
