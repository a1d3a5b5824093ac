#include "BillSql.h"

#include "AmbQuery.h"
#include "DataSet.h"

namespace amb::bill::sql {

void Run(TAmbQuery* Query, const QStringList& Lines, bool Open) {
  Query->Close();
  Query->SetParamCheck(false);
  RunQueryLines(Query, Open, Lines);
}

QList<int> Keys(TAmbQuery* Query, const QStringList& Lines) {
  Run(Query, Lines, true);
  QList<int> keys;
  for (Query->First(); !Query->Eof(); Query->Next()) keys << Query->Fields(0)->AsInteger();
  Query->Close();
  return keys;
}

}  // namespace amb::bill::sql
