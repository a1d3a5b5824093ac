#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class TAmbQuery;
class TDBFlt;

// The balances of many cards at an earlier date, computed on the server into the temporary
// table "#tmpcards" (one row per card: keycard, defcode, rspcode, sklcode, account, nomcode,
// nname, InvNum, paccode, edpac, cost, restdate, restcntpac, restcnt, sumcard; nname the item's
// name with its unit in brackets).

// Appends the one statement that makes the table: the cards opened by Date that the filter
// (may be null; cards on alias ctab, their item on nom) selects, in the current budget when one
// is chosen and the current chart, their opening values rolled forward through the lines of
// documents registered from the card's opening date up to, not including, Date. Never clears
// Sql; the caller runs it on one connection and drops the table.
void AddCardBalancesAtDateSql(QStringList& Sql, TDateTime Date, TDBFlt* Filter);

// The whole protocol on Query's connection: "#tmpcards" holds the balances at Date of the cards
// the filter selects; on a failure the table is dropped and the error passes on.
void FillCardBalancesAtDate(TAmbQuery* Query, TDateTime Date, TDBFlt* Filter);
// The server's name of the table.
QString CardBalancesTable();
