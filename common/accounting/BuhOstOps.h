#pragma once
#include <QtCore/QList>
#include <QtCore/QString>

class TAmbQuery;

// Changes of opening balance rows that touch several rows at once; each runs in one
// transaction, so that a failure part-way neither doubles nor loses a balance.

// The centre of the head organisation.
inline constexpr int kHeadCouNo = 100;

// Rebuilds the CBC rows (empty COSGU) of Path at the opening-balance date from its COSGU rows:
// per centre, budget and CBC the sums; differing rows are updated, missing ones inserted.
void RebuildCbcTotals(TAmbQuery* Query, const QString& Path);
// Moves the balance row with key Id to the head centre: a head-centre row of the same path,
// budget, CBC, COSGU and date is merged into it; the old centre's CBC row goes when no COSGU row
// of that CBC is left there; then the CBC totals are rebuilt. EBuhException when the row is gone.
void MoveBalanceToHeadCentre(TAmbQuery* Query, int Id);

// Remembers, once per balance row, the CBC the rows of the current chart at the opening-balance
// date had before any replacement; CouCond (on "o.Reg", may be empty) restricts the centres.
void TakeCbcSnapshot(TAmbQuery* Query, const QString& CouCond);
// Gives the balance rows Ids the CBC NewCbc and notes it in their snapshot rows.
void ReplaceBalanceCbc(TAmbQuery* Query, const QList<int>& Ids, const QString& NewCbc);
