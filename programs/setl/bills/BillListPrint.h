#pragma once
#include "AmbDateTime.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <functional>

class QAction;
class QMenu;
class TFormActPS;
class TGridBil;

// The print choices of the bill lists, kept while the program runs.
struct TBillPrintChoices {
  TDateTime BillPrintDate;
  bool ActTakeFromDialog = false;
  bool ActTakeFromContract = false;
  QString ActFirstPhrase;
  QString ActSecondPhrase;
  QString ActComment;
};
TBillPrintChoices& BillPrintChoices();
// The two choices of the act dialog back to their start: a new list window does it.
void ResetActPrintChoices();

// The menu "Печать" of the bill list: the current and the marked documents, the act and the
// sheets that join a bill with its act or invoice.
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
  QAction* nActSprList;

  // The items for legal entities only.
  void UpdateVisibility(bool Legal);

private:
  TGridBil* FGrid;
};
