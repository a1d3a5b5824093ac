#pragma once
#include "Currency.h"
#include "XLObjectSimple.h"

#include <QtCore/QString>
#include <functional>
#include <memory>

class TAmbQuery;

// The header of the Excel reconciliation act, filled by its caller.
struct THdrRecord {
  bool ClientVisible = true;
  bool InnKppVisible = true;
  bool RecVisible = false;
  bool EmpVisible = false;
  QString RecName;
  QString PayName;
  QString BegDate, EndDate;
  QString Insp;
  QString SaldoBeg, SaldoEnd;
  Currency SalDebBeg, SalCreBeg;
  Currency SalDebEnd, SalCreEnd;
  Currency CreSum, DebSum;
  QString Inn, Kpp, Account, NameBank, Kabank, Bik;
  int CorCode = 0;
};

// "Акт сверки" as an Excel report: the parameters from the header, the requisite lines "Rec"
// over tmp_Recv and the act lines "Lst" over tmp_RefPay, both made by the caller on the
// current connection.
class TRepActSverEx : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepActSverEx(QObject* Owner = nullptr);
  ~TRepActSverEx() override;

  THdrRecord Header;
  std::unique_ptr<TAmbQuery> QRec, QLst;

  // Sets the parameters and opens the two sources.
  void Prepare();
  void Execute(bool Print, bool Dialog) override;
};

// The requisites table of the Excel act.
QString RecvTable();

// Replaces the act's run (the office program) for tests.
extern std::function<void(TRepActSverEx& Report, bool Print, bool Dialog)> ActSverExExecuteHook;

class TpActSverEx {
public:
  // Kind as the report items number it: 1, 2, 3, 5 run the act (2 shown, the others printed),
  // 6 its print settings, 7 its template.
  static void Run(const THdrRecord& Header, int Kind);
};
