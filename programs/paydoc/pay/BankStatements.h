#pragma once
#include "AmbDateTime.h"
#include "AmbVariant.h"
#include "Currency.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class TTableRec;
class TFldsRec;

// What the statement windows share: the period and owner of the current settlement account,
// the balance chain of its days and the writes that change many statement rows at once. Each
// write runs in one transaction on the current database.

// The working period of the statement windows (the first and last day of the current month at
// start; the filter dialog sets it).
struct TStatementPeriod {
  TDateTime DateBeg;
  TDateTime DateEnd;
};
TStatementPeriod& StatementPeriod();
// The legal entity owning the account last accepted in the filter dialog; fills BaseCode of
// new documents.
int& StatementOwnerCode();

// A row of BANKACC read by key (newer schema) or account number (older).
struct TSettlementAccount {
  int Id = 0;
  QString Account;
  QString Comm;
  int CodeFrm = 0;
  int BudCode = 0;
  int RegCode = 0;
  bool Ssuda = false;
};
bool ReadSettlementAccount(const Variant& Value, TSettlementAccount& Acc);
// The current account of the bank section; false when it cannot be read.
bool ReadCurrentSettlementAccount(TSettlementAccount& Acc);
// The number of the current account as captions show it.
QString AccountDisplayText();
// "<Prefix>.AccCode=<key>" or "<Prefix>.Account='<number>'" for the current account.
QString AccountCondition(const QString& Prefix = QString());

// The date and opening balance of a new statement of the account that AccountCond selects:
// the day after the last statement with its closing balance, or Today and 0 without one.
struct TNewStatement {
  TDateTime DateReg;
  Currency SumBeg;
};
TNewStatement ProposeNewStatement(const QString& AccountCond, TDateTime Today);

// Rebuilds the chain over the statements Codes (in list order): the first keeps its opening
// balance, each takes its turnovers from its documents, and each next one opens with the
// closing balance before it. One statement, so a failure leaves every header as it was.
void RecalcStatementChain(const QList<int>& Codes);
QStringList RecalcStatementChainSql(const QList<int>& Codes);

// The moves of a statement's date change, all in one transaction. Without a previous
// statement the account's first statement (as it stood before the move) keeps its opening
// balance as the base of the chain.
struct TStatementDateMove {
  int Code = 0;
  TDateTime OldDate;
  TDateTime NewDate;
  QString AccountField;  // AccCode or Account
  QString AccountCond;   // over the unqualified BANKHORDER columns
};
void MoveStatementDate(const TStatementDateMove& Move);
// The statement lines of the move (without BEGIN/COMMIT); Base applies from the day after
// PrevDate (no bound when PrevDate is zero).
QStringList StatementDateMoveSql(const TStatementDateMove& Move, TDateTime PrevDate, const QString& BaseExpr);

// Moves the statements Codes to another settlement account (the newer schema only).
void ChangeStatementAccount(const QList<int>& Codes, int AccCode);

// Inverts the settlement-centre flag of each document Codes.
void ToggleStatementClrFlags(const QList<int>& Codes);

// Documents of one statement made from payment orders: per order a document, its entries
// (one entry from Template, or the lines of the operation template HboCode), a payment and
// the document's link to it, each order in a transaction of its own.
struct TOrderDocsRun {
  int HCode = 0;
  TDateTime DateReg;
  QString Shuser;
  int BudCode = 0;
  int BaseCode = 0;
  int OwnCou = 0;
  bool Debit = true;
  int PayDir = 0;  // FlgDir of the payments
  bool PayBudget = false;
  QString PlacePayIn;
  QString QPlacePayIn;
  // Every field of an entry plus HboCode and CodeType.
  TFldsRec* Template = nullptr;
};
struct TOrderDocsResult {
  QList<int> Made;      // keys of the documents made, in order
  int FailedOrder = 0;  // the order whose write failed; 0 when all went through
  QString Error;
};
TOrderDocsResult AddStatementDocsForOrders(const QList<int>& Orders, const TOrderDocsRun& Run);

// The keys of orders of Keys that are not flagged "Необходимо удаление", in the given order.
QList<int> OrdersWithoutRemovalFlag(const QList<int>& Keys);

// The base account test of "Проводки по БО": Acc equals Base ignoring case, or starts with
// Base followed by ".".
bool IsBaseAccount(const QString& Acc, const QString& Base);

// "Изменение выделенных платежей...": the set fields (CodeType, SrcFin) of every payment Keys,
// in one transaction. Empty Sets changes nothing.
void ChangePayments(const QList<int>& Keys, const QStringList& Sets);

// The "Сумма" of the statements' entries list: SUM of p.sumprv over the rows the list's FROM
// and WHERE select.
Currency StatementEntriesSum(const QString& FromAndWhere);
