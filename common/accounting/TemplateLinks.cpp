/*
 * Reads and rewrites the rows of buhoperref that tie a reference row to its operation templates,
 * and tells whether KASSORDER has an optional column. Reading runs on the caller's query at once,
 * whereas saving only appends SQL text for the caller to run. Both restrict themselves to the
 * current chart and choose the key columns through the same prefix.
 */
#include "TemplateLinks.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DataSet.h"
#include "SqlUtils.h"

#include <memory>
#include <optional>

namespace {

// Pair 1 turns "ref_id" into "Dref_id"; any other value leaves the column names without a prefix.
QString PairPrefix(int Pair) { return Pair == 1 ? QStringLiteral("D") : QString(); }

QString TableIdLiteral(const QString& TableId) { return SqlStrLiteral(TableId.toLower()); }

}  // namespace

void ReadRefTemplateLinks(TAmbQuery* Query, const QString& TableId, int RefId, int& Code0, int& Code1, int Pair) {
  Code0 = 0;
  Code1 = 0;
  // A row id of 0 has no links, so the query is not run and both codes stay 0.
  if (RefId == 0) return;
  const QString p = PairPrefix(Pair);
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT"), QStringLiteral("Hbo.Code,Ort.FlgDir"), QStringLiteral("FROM buhoperref Ort,buhhoper Hbo"),
                 QStringLiteral("WHERE Ort.") + p + QStringLiteral("ref_id=") + SqlIntLiteral(RefId),
                 QStringLiteral("AND lower(Ort.") + p + QStringLiteral("table_id)=") + TableIdLiteral(TableId),
                 QStringLiteral("AND ") + PlanIdCondSql(QStringLiteral("Ort.plan_id")), QStringLiteral("AND Ort.Code=Hbo.Code")});
  while (!Query->Eof()) {
    const int code = Query->Fields(0)->AsInteger();
    switch (Query->Fields(1)->AsInteger()) {
      case 0: Code0 = code; break;
      case 1: Code1 = code; break;
      // A direction other than 0 or 1 is skipped and changes neither code.
      default: break;
    }
    Query->Next();
  }
  Query->Close();
}

// Old links are removed first in every mode, so saving twice leaves no duplicates, and a mode that
// inserts nothing simply unlinks the row.
void SaveRefTemplateLinksSql(QStringList& Sql, int Mode, const QString& TableId, int RefId, int Code0, int Code1, int Pair) {
  const QString p = PairPrefix(Pair);
  Sql << QStringLiteral("DELETE FROM buhoperref") << QStringLiteral("WHERE ") + p + QStringLiteral("ref_id=") + SqlIntLiteral(RefId)
      << QStringLiteral("AND lower(") + p + QStringLiteral("table_id)=") + TableIdLiteral(TableId)
      << QStringLiteral("AND ") + PlanIdCondSql(QStringLiteral("Plan_Id")) + QLatin1Char(';');
  if (Mode != 1 && Mode != 2 && Mode != 8) return;
  const int codes[2] = {Code0, Code1};
  for (int dir = 0; dir < 2; ++dir) {
    if (codes[dir] == 0) continue;
    Sql << QStringLiteral("INSERT INTO buhoperref(") << QStringLiteral("Code,Plan_Id,FlgDir,") + p + QStringLiteral("Ref_Id,") + p + QStringLiteral("Table_Id")
        << QStringLiteral(") VALUES (") << SqlIntLiteral(codes[dir]) + QLatin1Char(',') << SqlStrLiteral(CurrentPlanId()) + QLatin1Char(',')
        << SqlIntLiteral(dir) + QLatin1Char(',') << SqlIntLiteral(RefId) + QLatin1Char(',') << TableIdLiteral(TableId) << QStringLiteral(");");
  }
}

// The condition 1=0 returns no rows but still describes the columns, which is all FindField needs.
// A caught database error is remembered as "no" too.
bool KassOrderHasFondStat() {
  static std::optional<bool> answer;
  if (!answer) {
    auto q = std::make_unique<TAmbQuery>();
    q->SetDatabaseName(CurrentDatabaseName());
    bool has = false;
    try {
      RunQueryLines(q.get(), true, {QStringLiteral("SELECT * FROM KASSORDER WHERE 1=0")});
      has = q->FindField(QStringLiteral("FondStat")) != nullptr;
      q->Close();
    } catch (const EAmbError&) {
      // A database without the cash-order table has no such column either.
    }
    answer = has;
  }
  return *answer;
}
