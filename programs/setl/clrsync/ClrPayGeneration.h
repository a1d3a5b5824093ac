#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

// Payments made from the settlement centre's statement lines, and the payers set on them.
// A line pays at most once: each line is generated in a transaction of its own that locks the
// line and skips it when a payment is already linked to it.

// What every generated payment takes from the window rather than from the line.
struct TClrPayDefaults {
  QString Place;
  int PayType = 0;
  bool HasSrcFin = false;
  int SrcFin = 0;
  bool UseBudgets = false;
  int BudCode = 0;
};

struct TClrPayGenResult {
  int Created = 0;
  int AlreadyPaid = 0;  // lines another run had paid meanwhile
  bool NoPayer = false;
  bool ZeroSum = false;
  // "Были ошибки:" with each kind of error once; empty when all went well.
  QString Message() const;
};

// The name of the line table as it stands in the links and logs.
inline QString ClrPayTableName() { return QStringLiteral("ClrPay"); }

// A line's key as a GUID literal; EAmbError for text that is no GUID.
QString ClrPayKeyLiteral(const QString& Id);

// Generates one payment and its link per line, in the order given. A server error rolls back
// the line it happened on and stops the run; lines done before it stay done.
TClrPayGenResult GenerateClrPayments(const QStringList& Ids, const TClrPayDefaults& Defaults,
                                     const QString& DatabaseName = QString());

// Sets the payer of each line to a legal entity with the same account and taxpayer number, else
// with the same taxpayer number; the lowest code wins a tie. Lines without a match keep theirs.
// Answers the number of lines that got a payer.
int AutoSetClrPayers(const QStringList& Ids, const QString& DatabaseName = QString());

// Sets or clears the flag "без платежей" of the lines.
void SetClrNotPay(const QStringList& Ids, bool NotPay, const QString& DatabaseName = QString());
// Makes the legal entity Code the payer of the lines.
void SetClrPayer(const QStringList& Ids, int Code, const QString& DatabaseName = QString());
