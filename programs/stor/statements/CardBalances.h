#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class TAmbQuery;
class TDBFlt;

// The balances of many cards at an earlier date, computed on the server into the temporary
// table "#tmpcards" (one row per card: keycard, defcode, rspcode, sklcode, account, nomcode,
// nname, InvNum, paccode, edpac, cost, restdate, restcntpac, restcnt, sumcard). The builders only
// append text; the caller runs it on one connection and drops the table:
//   AddCardBalancesCreateSql, run; AddCardBalancesInsertSql plus one "WHERE ..." line (cards on
//   alias ctab, their item on nom); AddCardBalancesAtDateSql, run as a script; read; drop.

// Appends the CREATE of the table; never clears Sql.
void AddCardBalancesCreateSql(QStringList& Sql);
// Appends the INSERT of the cards' opening values with restcnt and nname (the item's name with its
// unit in brackets); it ends with its FROM clause (cards on ctab, their item on nom, its unit on
// edizm), so the caller appends exactly one WHERE line.
void AddCardBalancesInsertSql(QStringList& Sql);
// Appends the GO-separated batch that rolls the opening values forward through the lines of
// documents registered from the card's opening date up to, not including, Date.
void AddCardBalancesAtDateSql(QStringList& Sql, TDateTime Date);

// The caller's WHERE line: cards opened by Date, the filter's condition (may be null), the
// current budget when one is chosen, the current chart.
QString CardBalancesWhereLine(TDateTime Date, TDBFlt* Filter);
// The whole protocol on Query's connection: "#tmpcards" holds the balances at Date of the cards
// the filter selects; on a failure the table is dropped and the error passes on.
void FillCardBalancesAtDate(TAmbQuery* Query, TDateTime Date, TDBFlt* Filter);
// The server's name of the table.
QString CardBalancesTable();
