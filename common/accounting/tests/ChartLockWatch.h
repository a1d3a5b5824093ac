#pragma once
// The chart lock as the posting tests see it: a prompter that notes, at each message, how many
// sessions of the test database hold a point (a refusal must be told after its transaction
// let go of the chart), and a closing elsewhere that holds the chart.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BuhPosting.h"
#include "PgConnection.h"
#include "QueryUtils.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <memory>

namespace amb::test {

class LockWatchingPrompter : public ScriptedPrompter {
public:
  QStringList HeldAtMessage;
  int MessageBox(const QString& Text, const QString& Caption, int Flags) override {
    amb::pg::PgConnection watch(TestDatabase::Instance().ConnInfo());
    HeldAtMessage << watch.Scalar(QStringLiteral(
        "SELECT count(*) FROM pg_locks WHERE locktype = 'relation' AND relation = 'ambserialpoint'::regclass AND granted "
        "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())"));
    return ScriptedPrompter::MessageBox(Text, Caption, Flags);
  }
};

// A second workstation, "Closer", whose Query holds the chart exclusively as a closing does,
// until the query's transaction ends.
struct ChartHeldByClosing {
  ChartHeldByClosing() : Db(ConnectOnTest(QStringLiteral("Closer"))) {
    Query.SetDatabaseName(QStringLiteral("Closer"));
    RunQueryLines(&Query, false, {QStringLiteral("BEGIN")});
    RunQueryLines(&Query, true, {ChartLockSql(true)});
    Query.Close();
  }
  std::unique_ptr<TAmbDatabase> Db;
  TAmbQuery Query;
};

}  // namespace amb::test
