#pragma once
// The answer of a counting statement: whether any row matches.
#include "AmbQuery.h"

#include <QtCore/QStringList>

// Runs Lines, a statement whose first column counts rows, on Query (closed before and after):
// true when it counts one or more.
inline bool CountsAny(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, true, Lines);
  const bool found = !Query->IsEmpty() && Query->Fields(0)->AsInteger() > 0;
  Query->Close();
  return found;
}
