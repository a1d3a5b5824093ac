#pragma once
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

class TAmbQuery;

// Set-based upkeep of the stock card file (storcard with its documents and lines) when
// balances, accounts or charts change. Each routine runs on the query it is given, so the
// caller's temporary tables and transaction are shared; where a routine changes several tables
// it does so in one transaction (the caller's when one is open), so a failure leaves the cards
// and their lines as they were.

// "CREATE TEMP TABLE" Table for RecalcCardBalances: the caller inserts the cards to recalculate
// as rows with only KeyCard, and drops the table.
void CreateCardRecalcTable(TAmbQuery* Query, const QString& Table);
// Current quantities, sum and (average-price card files) price of the cards listed in Table:
// the opening balance plus the receipts (destination quantities) minus the issues (source
// quantities) of the lines of documents registered on or after the card's rest date; a card
// without a rest date counts every line. The cards are locked first, so a line booked meanwhile
// is counted, not overwritten.
void RecalcCardBalances(TAmbQuery* Query, const QString& Table);
// The movements of the cards of Cards (a table expression with KeyCard and RestDate columns),
// one row per card that has lines: KeyCard, then SrcPac, SrcCnt, SrcSum of the lines that take
// from it (their source quantities) and DstPac, DstCnt, DstSum of those that put into it (their
// destination quantities), unrounded. Lines of documents registered before the card's RestDate
// are left out (a missing date sorts before every date); DocCond (may be empty) narrows the
// documents on alias "Doc". A line from a card into itself counts on both sides. Every balance
// of a card, current or at a date, is summed through this one text so that they agree.
QStringList CardMovementsSql(const QString& Cards, const QString& DocCond = QString());
// The same movements before grouping: one row per line and side (a line from a card into itself
// gives two), with the line's DocCode and its document's DateReg; the other side's three values
// are 0.
QStringList CardLineMovementsSql(const QString& Cards, const QString& DocCond = QString());
// Deletes the cards with zero balances that no line uses as source or destination; Condition
// (may be empty) narrows them on the alias "Dst". The cards are locked before the lines are read.
void DeleteEmptyCards(TAmbQuery* Query, const QString& Condition);
// Merges cards that agree in every attribute that makes a card (card file, item, person,
// warehouse, centre, budget, CBC with empty as none, chart, account, unit, pack size, and the
// price unless the card file keeps average prices) into the one with the smallest key: it takes
// the summed balances, the earliest rest date and the price, the lines of the others, and the
// others are deleted. Condition (may be empty) restricts the cards on alias "Card"; Extra (may
// be empty) is a clause after the join of the card file "Def".
void MergeDuplicateCards(TAmbQuery* Query, const QString& Condition, const QString& Extra = QString());


// "Card.KeyCard = ANY('{1,2}'::int[])" on Column: a key list as one array literal.
QString SqlKeyListCond(const QString& Column, const QList<int>& Keys);
