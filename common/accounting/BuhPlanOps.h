#pragma once
#include <QtCore/QList>
#include <QtCore/QString>

class TAmbQuery;

// Service changes of the chart's accounts made from the chart window.

// Gives the accounts with the keys Codes the balance type NewType (0 active, 1 passive, 2
// active-passive, 3 off-balance), in one transaction; the opening balances of each leaf among them
// are netted by the new type.
void ChangeAccountTypes(TAmbQuery* Query, const QList<int>& Codes, int NewType);
// Zeroes the opening balances of Path and its sub-accounts at the opening-balance date, for
// every centre; the rows stay.
void ClearAccountBalances(TAmbQuery* Query, const QString& Path);
// A script that adds Path and its sub-accounts (descending path order) with their COSGU
// permissions to a chart where they are missing; empty when the chart has no such account.
QString AccountInsertScript(TAmbQuery* Query, const QString& Path);
