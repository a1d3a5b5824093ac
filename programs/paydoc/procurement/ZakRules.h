#pragma once
#include "AmbDateTime.h"
#include "Currency.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

class TAmbQuery;
class TDataSet;
class TFormDataSet;

// Rules that the procurement windows share: the yearly number, the contracts of a procurement,
// the payment orders paid under it, its counts and sums, and its links to contracts.

// The number proposed for a procurement registered on DateReg: one more than the highest
// number of that year over every service centre; 1 for the first of a year. A proposal only:
// saving neither recomputes nor checks it.
int ZakNextNumReg(TDateTime DateReg);
// The same rule on another numbered table of the procurement documents (a fixed table name).
int ZakNextNumReg(TDateTime DateReg, const QString& Table);

// The contracts of procurement ZakCode: the linked ones with all their corrections, each once.
QList<int> ZakContractKeys(int ZakCode);

// The payment orders paid under procurement ZakCode.
QList<int> ZakPaidOrders(int ZakCode);

struct TZakSums {
  int LstCnt = 0;
  Currency LstSumAll;
  int DopCnt = 0;
  Currency DopSumAll;
  Currency SumPay;
  Currency SumPP;
  int CntPlp = 0;
  Currency SumOst;
  bool HasSumPP = false;  // an empty SumPP is shown blank
};
TZakSums ZakSums(int ZakCode);

// Links of a contract's procurement page. Detaching removes the link only.
void ZakAttach(int ZakCode, int CntCode);
void ZakDetach(int ZakCode, int CntCode);

// Which list the register shows: all procurements under its filter, those of one contract's
// procurement page, or the selector of procurements no contract has yet.
enum class TZakVariant { Register, ByCont, Selector };

// The contracts whose procurements a contract's page lists: the contract itself and, while the
// current one is a correction with an obligation it changes, that obligation and further up.
// A chain of BOCode links that comes back on itself ends at the first repeated contract.
QList<int> ZakByContChain(int KeyCnt);

// The register's statement: one row per procurement that Where admits (or that the variant
// picks) with its counts and sums, in one set-based statement, then the totals row (IsAll 1)
// when the list is not empty; ordered by IsAll and then Order.
QStringList ZakRegisterSql(TZakVariant Variant, const QString& Where, int MasterKey, const QString& Order);

// The plan-schedule lists read ZakPlanHdr (alias Hdr) through a temporary table: CreateSql makes
// Table (indexed on Id), the rows Where admits come in by the comma list Columns, TotalSql adds
// the totals row (IsAll 1), and Open opens the list while the table stands.
void FillZakPlanTable(TAmbQuery* Query, const QString& Table, const QString& CreateSql, const QString& Columns,
                      const QString& Where, const QString& TotalSql, const std::function<void()>& Open);
// The order of a plan-schedule list: the totals row last, the rest by Order or else DefaultOrder.
QString ZakPlanOrder(const QString& Order, const QString& DefaultOrder);

// The column "Последнее изменение" (UsrName) of a procurement list: the user's initials and, after
// a comma, the time of ChgDate, shown in DateFormat (the field's own display when empty).
void ShowZakLastChange(TDataSet* DataSet, const QString& DateFormat = QString());

// The commands of List collected from its buttons, less choosing and refreshing, which the
// procurement lists do not offer.
void ZakDropChooseAndRefresh(TFormDataSet& List);
