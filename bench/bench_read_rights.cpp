// What the server's read policies cost the main lists, on the office data set: a clerk of one
// centre ("Нагорный", 7, of the twelve) opens the first screen of a month of payment orders,
// cash orders, payments, guard bills with their payers and entries, with the month's totals;
// the bare side is the same statement run by the tables' owner, whom no policy binds, with the
// clerk's centre written into it, so that both sides read the same rows.
#include "AmbDatabase.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "PgConnection.h"
#include "Verdict.h"

#include <QtCore/QCoreApplication>
#include <cstdio>

namespace {

const QString kClerk = QStringLiteral("amb_bench_reader");

void MakeClerk(amb::pg::PgConnection& Admin) {
  amb::bench::EnsureUserLogin(Admin, kClerk);
  Admin.Exec(QStringLiteral(
      "DELETE FROM UsrRights WHERE usr = 9051;"
      "DELETE FROM UsrList WHERE UsrCode = 9051;"
      "INSERT INTO UsrList (UsrCode, UsrName, ShrName, Comm) VALUES (9051, 'amb_bench_reader', 'reader', 'Бухгалтер');"
      "INSERT INTO UsrRights (usr, defcode, value)"
      "  SELECT 9051, (SELECT min(rkey) FROM DefRights WHERE path = 'ЦОУ' AND name = 'Текущий'), 'Нагорный';"));
}

struct TList {
  const char* What;
  // The list's statements; %1 stands where the bare side writes the clerk's centre.
  QString Screen, Totals;
};

// The clerk's centre as the bare side writes it, on the column given.
QString Centre(const char* Column) { return QStringLiteral(" AND COALESCE(%1, 0) IN (0, 7)").arg(QLatin1String(Column)); }

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark(argc, argv, [&] {
    amb::bench::TBenchCluster cluster;
    amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    amb::pg::PgConnection owner(cluster.ConnInfo());
    MakeClerk(owner);
    amb::pg::PgConnection clerk(cluster.ConnInfo() + QStringLiteral(" user=") + kClerk);

    const QString march = QStringLiteral(" DateReg >= '2025-03-01' AND DateReg < '2025-04-01'");
    const QString screen = QString::number(amb::bench::kScreenRows);
    const TList lists[] = {
        {"payment orders",
         QStringLiteral("SELECT p.keyplp, p.DateReg, p.NumDoc, p.SumDoc, p.RegCode, f.Name FROM plp p"
                        " LEFT JOIN Firm f ON f.Code = p.CodeRec WHERE p.") + march + QStringLiteral("%1") +
             QStringLiteral(" ORDER BY p.DateReg DESC, p.keyplp DESC LIMIT ") + screen,
         QStringLiteral("SELECT count(*), sum(SumDoc) FROM plp p WHERE p.") + march + QStringLiteral("%1")},
        {"cash orders",
         QStringLiteral("SELECT k.Code, k.DateReg, k.NumDoc, k.SumDoc, k.RegCode, c.Name FROM KASSORDER k"
                        " LEFT JOIN AllRef c ON c.CodeSpr = k.SprKor AND c.Code = k.CodeKor WHERE k.") + march + QStringLiteral("%1") +
             QStringLiteral(" ORDER BY k.DateReg DESC, k.Code DESC LIMIT ") + screen,
         QStringLiteral("SELECT count(*), sum(SumDoc) FROM KASSORDER k WHERE k.") + march + QStringLiteral("%1")},
        {"payments",
         QStringLiteral("SELECT p.keypay, p.DateReg, p.NumReg, p.SumPrc, p.SumPay, p.Reg, c.Name FROM pay p"
                        " LEFT JOIN AllRef c ON c.CodeSpr = p.SprPay AND c.Code = p.CodePay WHERE p.") + march + QStringLiteral("%1") +
             QStringLiteral(" ORDER BY p.DateReg DESC, p.keypay DESC LIMIT ") + screen,
         QStringLiteral("SELECT count(*), sum(SumPrc), sum(SumPay) FROM pay p WHERE p.") + march + QStringLiteral("%1")},
        {"guard bills of flats with their payers",
         QStringLiteral("SELECT b.keybill, b.DateReg, b.NumReg, b.SumPrc, b.Reg, c.Name FROM bill b"
                        " LEFT JOIN AllRef c ON c.CodeSpr = b.SprPay AND c.Code = b.CodePay"
                        " WHERE upper(b.Place) = 'FLAT' AND b.") + march + QStringLiteral("%1") +
             QStringLiteral(" ORDER BY b.DateReg DESC, b.keybill DESC LIMIT ") + screen,
         QStringLiteral("SELECT count(*), sum(SumPrc) FROM bill b WHERE upper(b.Place) = 'FLAT' AND b.") + march + QStringLiteral("%1")},
        {"entries",
         QStringLiteral("SELECT e.keyprov, e.DateReg, e.NumDoc, e.Deb, e.Cre, e.SumPrv, e.Reg FROM buhprov e WHERE e.") + march +
             QStringLiteral("%1 ORDER BY e.DateReg DESC, e.keyprov DESC LIMIT ") + screen,
         QStringLiteral("SELECT count(*), sum(SumPrv) FROM buhprov e WHERE e.") + march + QStringLiteral("%1")},
    };
    const char* columns[] = {"p.RegCode", "k.RegCode", "p.Reg", "b.Reg", "e.Reg"};

    int i = 0;
    for (const TList& l : lists) {
      const QString centre = Centre(columns[i++]);
      const QString shownScreen = l.Screen.arg(QString()), shownTotals = l.Totals.arg(QString());
      const QString bareScreen = l.Screen.arg(centre), bareTotals = l.Totals.arg(centre);
      QStringList shown = amb::bench::JoinedRows(clerk.Rows(shownScreen)) + amb::bench::JoinedRows(clerk.Rows(shownTotals));
      QStringList hand = amb::bench::JoinedRows(owner.Rows(bareScreen)) + amb::bench::JoinedRows(owner.Rows(bareTotals));
      amb::bench::CheckSameRows(QString::fromUtf8(l.What), shown, hand);
      amb::bench::Judge(
          QStringLiteral("read policies: %1 of a month, first screen with its totals, as a clerk of one centre").arg(QString::fromUtf8(l.What)),
          amb::bench::kListGoal,
          [&] {
            clerk.Rows(shownScreen);
            clerk.Rows(shownTotals);
          },
          [&] {
            owner.Rows(bareScreen);
            owner.Rows(bareTotals);
          });
    }
  });
}
