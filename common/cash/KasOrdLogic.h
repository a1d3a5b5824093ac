#pragma once
#include "Currency.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class TAmbQuery;
class TFldsRec;
class TKasOrdRec;
struct TKasNumbering;

// The rules of a cash order's edit window that do not need the window: taxes, correspondent,
// history of "through whom", dates and the posting toggle.

// VAT contained in the sum: Sum / (Rate + 100) × Rate, to kopecks, halves away from zero.
Currency ContainedTax(Currency Sum, double Rate);
// Incoming orders with a rate get SumTax recomputed; outgoing ones and a zero rate keep it.
// With HasTaxPayRate the sales tax follows too (0 for a zero rate).
void RecalcOrderTaxes(TFldsRec& Order, bool HasTaxPayRate);

// The correspondent kind changed: the name is cleared, and "Подотчет" only stays for employees.
void ChangeCorrespondentKind(TFldsRec& Order, int NewKind);

// The "through whom" history with Text put on top (once), at most MaxItems long.
QStringList PushKorrRepHistory(const QStringList& History, const QString& Text, int MaxItems = 32);
// The history as the user's settings keep it, items separated by ';'.
QStringList ReadKorrRepHistory();
void WriteKorrRepHistory(const QStringList& History);

// Whether the registration date follows a change of the document date: only when it equalled
// the old document date.
bool RegDateFollowsDocDate(const QDateTime& OldDocDate, const QDateTime& RegDate);

// The order's CBC rows: whether there are any and their sum.
Currency OrderCbcSum(TAmbQuery* Query, int OrderKey, bool& HasRows);
// Whether the order has accounting entries.
bool OrderHasEntries(TAmbQuery* Query, int OrderKey);

// Ticks (Posted) or clears "Проведен" and stores the order at once, in one transaction: a posted
// order takes its document date as registration date and the next number of its series under
// the series' lock, and its entries take the number and dates. On failure the record is left
// as it was (state, number, date) and false is returned.
bool StoreOrderPosted(TKasOrdRec& Order, bool Posted, const TKasNumbering& Rule);

// Runs Steps in one transaction on the connection of DatabaseName: its own when the connection
// is idle (committed at the end), else the caller's. Any exception rolls an own transaction
// back and goes on to the caller, who owns the rollback of a joined one.
void RunOrderTransaction(const QString& DatabaseName, const std::function<void()>& Steps);
