#pragma once
#include <QtCore/QString>

class TAmbQuery;
class TFldsRec;

// The numbering rule of cash orders. advance numbers posted orders per year, budget, centre
// and (when BySrcFin) source-of-finance series; till and stor take the number after the one of
// the most recently created order of the same direction, state and centre.
struct TKasNumbering {
  bool TillRule = false;
  bool BySrcFin = true;
  int OwnCou = 0;
};

// The number the order would get now (MAX + 1 of its series; 0 when the advance rule numbers
// by source of finance and the order has none). Only a proposal unless the series lock is held.
int NextOrderNumber(TAmbQuery* Query, const TFldsRec& Order, const TKasNumbering& Rule);
// The text the series' point (AmbSerialize) is named by; empty when the order gets no number.
QString OrderSeriesKey(const TFldsRec& Order, const TKasNumbering& Rule);
// Takes the series' transaction-scoped lock on the query's connection (a statement of its own,
// so the MAX read after it sees every order committed before); raises outside a transaction.
void LockOrderSeries(TAmbQuery* Query, const TFldsRec& Order, const TKasNumbering& Rule);
