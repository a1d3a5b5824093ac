// What the server's checks of a clerk's writes cost, on the office data set: a clerk of one
// centre with the cash orders' rights writes cash orders into KASSORDER, which carries the
// centre check and the action check, and into a copy of it with the same rows and indexes and
// no checks. Figures: the order list's first screen (the read policy against the copy asked for
// the clerk's centre), one order saved by the clerk as the cash desk saves it, into the table
// and into the copy, and a thousand orders added by one statement (an import).
#include "AmbDatabase.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "KasRecords.h"
#include "PgConnection.h"
#include "Verdict.h"

#include <QtCore/QCoreApplication>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

const QString kClerk = QStringLiteral("amb_bench_clerk");
constexpr int kSaves = 100;
constexpr int kImport = 1000;

// The clerk: a login of the suite's users, his own centre "Нагорный" (7) and every action on
// cash orders, as a site gives them.
void MakeClerk(amb::pg::PgConnection& Admin) {
  amb::bench::EnsureUserLogin(Admin, kClerk);
  Admin.Exec(QStringLiteral(
      "DELETE FROM UsrList WHERE UsrCode = 9050;"
      "INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm) VALUES (9050, 'amb_bench_clerk', 'clerk', 'Кассир');"
      "INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp)"
      "  SELECT 9310, 'Касса', '', 0, NULL, NULL, 1"
      "   WHERE NOT EXISTS (SELECT 1 FROM DefRights WHERE COALESCE(path, '') = '' AND name = 'Касса');"
      "INSERT INTO DefRights (rkey, name, path, kind, varlst, defval, isgrp)"
      "  SELECT 9311, 'Ордера', 'Касса', 3, 'Просмотр;Добавление;Изменение;Удаление', 'Просмотр', 0"
      "   WHERE NOT EXISTS (SELECT 1 FROM DefRights WHERE path = 'Касса' AND name = 'Ордера');"
      "INSERT INTO UsrRights (usr, defcode, value)"
      "  SELECT 9050, (SELECT min(rkey) FROM DefRights WHERE path = 'ЦОУ' AND name = 'Текущий'), 'Нагорный'"
      "  UNION ALL SELECT 9050, (SELECT min(rkey) FROM DefRights WHERE path = 'Касса' AND name = 'Ордера'),"
      "                  'Просмотр;Добавление;Изменение;Удаление';"
      "DROP TABLE IF EXISTS kassorder_bare;"
      "CREATE TABLE kassorder_bare (LIKE KASSORDER INCLUDING ALL);"
      "INSERT INTO kassorder_bare SELECT * FROM KASSORDER;"
      "GRANT SELECT, INSERT, UPDATE, DELETE ON kassorder_bare TO amb_user;"
      "GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO amb_user;"
      "SELECT setval(pg_get_serial_sequence('kassorder_bare', 'code'), (SELECT max(Code) FROM kassorder_bare));"
      "ANALYZE kassorder_bare;"));
}

QString Insert(const QString& Table, int Rows, int From) {
  return QStringLiteral(
             "INSERT INTO %1 (Code, RegCode, Stat, FlgDir, DateReg, DateDoc, NumDoc, SumDoc, Osnov)"
             " SELECT %2 + g, 7, 0, mod(g, 2), DATE '2025-06-01' + mod(g, 30), DATE '2025-06-01' + mod(g, 30), g,"
             "        100 + g, 'Выдача под отчет' FROM generate_series(1, %3) g")
      .arg(Table)
      .arg(From)
      .arg(Rows);
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark(argc, argv, [&] {
    amb::bench::TBenchCluster cluster;
    // The current database is the one whose sessions the timing pins to one CPU.
    amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    amb::pg::PgConnection admin(cluster.ConnInfo());
    MakeClerk(admin);
    amb::pg::PgConnection clerk(cluster.ConnInfo() + QStringLiteral(" user=") + kClerk);
    const QString checked = QStringLiteral("KASSORDER"), bare = QStringLiteral("kassorder_bare");
    // New orders take codes above the data set's.
    int next = admin.Scalar(QStringLiteral("SELECT COALESCE(max(Code), 0) + 1000000 FROM KASSORDER")).toInt();

    // The clerk reads the orders of his centre only: the copy without checks is asked for them.
    const auto screen = [&](const QString& Table) {
      return QStringLiteral("SELECT Code, DateReg, NumDoc, SumDoc, RegCode FROM %1%2 ORDER BY DateReg DESC, Code DESC LIMIT 40")
          .arg(Table, Table == bare ? QStringLiteral(" WHERE COALESCE(RegCode, 0) IN (0, 7)") : QString());
    };
    amb::bench::CheckSameRows(QStringLiteral("cash order list, first screen"), amb::bench::JoinedRows(clerk.Rows(screen(checked))),
                              amb::bench::JoinedRows(clerk.Rows(screen(bare))));
    amb::bench::Judge(
        QStringLiteral("server checks: the cash order list's first screen as a clerk"), amb::bench::kListGoal,
        [&] { clerk.Rows(screen(checked)); }, [&] { clerk.Rows(screen(bare)); });

    // Both sides write the same rows; the check passes them.
    const QString probe = QStringLiteral(" RETURNING RegCode, Stat, NumDoc, SumDoc");
    clerk.Exec(QStringLiteral("BEGIN"));
    const QStringList shown = amb::bench::JoinedRows(clerk.Rows(Insert(checked, 3, next) + probe));
    const QStringList hand = amb::bench::JoinedRows(clerk.Rows(Insert(bare, 3, next) + probe));
    clerk.Exec(QStringLiteral("ROLLBACK"));
    amb::bench::CheckSameRows(QStringLiteral("cash orders added by the clerk"), shown, hand);

    // One order saved by the clerk on his own connection as the cash desk's window saves it, into
    // the table and through the same record into the copy: the same orders, in transactions of
    // their own.
    auto clerkDb = std::make_unique<TAmbDatabase>();
    clerkDb->DatabaseName = QStringLiteral("Clerk");
    clerkDb->ErrOnNoUsr = false;
    clerkDb->ConnectionString = QString(cluster.ConnInfo() + QStringLiteral(" user=") + kClerk).replace(QLatin1Char(' '), QLatin1Char(';'));
    clerkDb->Open();
    int number = 0;
    const auto save = [&](const QString& Table) {
      TKasOrdRec rec(QStringLiteral("Clerk"));
      if (Table == bare) {
        rec.SetRecName(bare);
        rec.Reopen();
        rec.SetKeyFields(QStringLiteral("Code"), QString());
      }
      rec.ClearValues();
      const TDateTime day = TDateTime::EncodeDate(2025, 6, 1);
      rec.FieldByName(QStringLiteral("RegCode"))->SetAsInteger(7);
      rec.FieldByName(QStringLiteral("Stat"))->SetAsInteger(0);
      rec.FieldByName(QStringLiteral("FlgDir"))->SetAsInteger(1);
      rec.FieldByName(QStringLiteral("NumDoc"))->SetAsInteger(++number);
      rec.FieldByName(QStringLiteral("DateDoc"))->SetAsDateTime(day);
      rec.FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(day);
      rec.FieldByName(QStringLiteral("SumDoc"))->SetAsCurrency(Currency::Parse(QStringLiteral("100.00")));
      rec.FieldByName(QStringLiteral("Osnov"))->SetAsString(QStringLiteral("Выдача под отчет"));
      if (!rec.InsertRaising()) throw std::runtime_error("the cash order was refused");
      return rec.FieldByName(QStringLiteral("Code"))->GetAsInteger();
    };
    const QString savedRow = QStringLiteral("SELECT RegCode, Stat, FlgDir, NumDoc, DateReg, SumDoc, Osnov FROM %1 WHERE Code = %2");
    number = 0;
    const QStringList intoChecked = amb::bench::JoinedRows(admin.Rows(savedRow.arg(checked).arg(save(checked))));
    number = 0;
    const QStringList intoBare = amb::bench::JoinedRows(admin.Rows(savedRow.arg(bare).arg(save(bare))));
    amb::bench::CheckSameRows(QStringLiteral("cash order saved by the clerk"), intoChecked, intoBare);
    const auto saves = [&](const QString& Table) {
      for (int i = 0; i < kSaves; ++i) save(Table);
    };
    amb::bench::Judge(QStringLiteral("server checks: %1 cash orders saved by a clerk as the cash desk saves them").arg(kSaves),
                      amb::bench::kCheckedSaveGoal, [&] { saves(checked); }, [&] { saves(bare); });

    const auto import = [&](const QString& Table) {
      clerk.Exec(Insert(Table, kImport, next));
      next += kImport;
    };
    amb::bench::Judge(QStringLiteral("server checks: %1 cash orders added by a clerk in one statement").arg(kImport),
                      amb::bench::kListGoal, [&] { import(checked); }, [&] { import(bare); });
  });
}
