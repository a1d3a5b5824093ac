#pragma once
// A prompter that notes, at each message, how many advisory locks of the test database are
// held: a refusal must be told after its transaction let go of the chart.
#include "PgConnection.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

namespace amb::test {

class LockWatchingPrompter : public ScriptedPrompter {
public:
  QStringList HeldAtMessage;
  int MessageBox(const QString& Text, const QString& Caption, int Flags) override {
    amb::pg::PgConnection watch(TestDatabase::Instance().ConnInfo());
    HeldAtMessage << watch.Scalar(QStringLiteral(
        "SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND granted "
        "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())"));
    return ScriptedPrompter::MessageBox(Text, Caption, Flags);
  }
};

}  // namespace amb::test
