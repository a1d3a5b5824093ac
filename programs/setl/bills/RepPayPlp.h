#pragma once
#include "AmbDateTime.h"
#include "XLObjectSimple.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class TAmbQuery;
class TGridBil;

// The five bill documents filled into users' Excel templates: 1 the act of services, 2 the
// bill, 3 the invoice, 4 the invoice of the provisional variant, 5 the bill with its act. The
// sets the templates read are built in the connection's temporary tables and dropped after
// the fill, also after an error.
class TRepPayPlp : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepPayPlp(QObject* Owner = nullptr);
  ~TRepPayPlp() override;

  int Kind = 1;
  int KeyBill = 0;
  // The bills of the command, in list order.
  QList<int> Keys;
  // The act dialog's choices the texts take.
  TDateTime DateBeg, DateEnd, ActDate;
  QString FirstPhrase, SecondPhrase;
  bool TakeFromDialog = false;
  bool TakeFromContract = false;

  // The act set "RpQ", the header "Pag" and the lines "Lst", as the last Prepare left them.
  std::unique_ptr<TAmbQuery> QAct, QPag, QLst;

  void SetKind(int BillKey, int Kind);
  // Builds the kind's sets and parameters (the tables stay until Cleanup).
  void Prepare();
  void Cleanup();
  void Execute(bool Print, bool Dialog) override;

private:
  void PrepareAct();
  void PrepareBills();
  QString KeyList() const;
};

// Replaces the report's fill (the office program) for tests.
extern std::function<void(TRepPayPlp& Report, bool Print, bool Dialog)> RepPayPlpExecuteHook;

// The submenu "Excel отчеты" of the bill list's print menu with the five documents.
QMenu* AddExcelBillMenu(QMenu* Prints, QAction* Before, const std::function<void(int Kind, int Command)>& Run);
// The command of one document's sub-item (1 print, 2 view, 3 marked, 6 settings, 7 template).
void RunExcelBillDocument(TGridBil* Grid, int DocKind, int Command);
