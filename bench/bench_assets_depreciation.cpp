// The monthly depreciation run and its roll-back over registers of 20,000 and 50,000 cards, each
// card with a receipt line and last month's snapshot, beside the bare statements that write the
// same snapshots and card sums. Works in an empty database of its own.
#include "BenchCluster.h"
#include "BenchMain.h"
#include "PgConnection.h"
#include "Verdict.h"

#include <QtCore/QCoreApplication>
#include <cstdio>

namespace {

// The three mf_ functions are all given this string, so it is built in one place. Its 20 and P1
// repeat the Reg and Plan_Id that Generate gives the cards.
QString Section(const char* Place) { return QStringLiteral("Рабочее место20 %1\\P1").arg(QLatin1String(Place)); }

// First shifts OfcKey so that the registers share no keys: 1 to 20,000, then 20,001 to 70,000.
// MFMove and MFLoss are filled from the cards, so MFCard goes first. Card 1 gets cost 1010, norm 6
// and wear 15; its February snapshot holds wear 5 and a charge of 10, which add up to the same 15.
void Generate(amb::pg::PgConnection& c, const char* Place, int Cards, int First) {
  c.Exec(QStringLiteral(
             "INSERT INTO MFCard (OfcKey, OfcNum, InvNum, Name, BegDate, AmrMY, LastMY, Oftype, Account, AccLoss, AmrNormCur, Cost,"
             " Loss, LastMon, LastSum, LastNorm, FlgRace, FlgNoCalc, FlgExit, ExitMY, Place, Plan_Id, Reg)"
             " SELECT %3 + i, i, 'И' || i, 'Карточка ' || i, timestamp '2020-01-10', timestamp '2020-02-01', timestamp '2026-02-01', 1,"
             " '101.34', '104.34', 5 + i % 20, 1000 + (i % 977) * 10, (i % 977) * 5 + 10, 1, 10, 5 + i % 20, 0, 0,"
             " CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END, CASE WHEN i % 50 = 0 THEN timestamp '2025-06-01' END, '%1', 'P1', 20"
             " FROM generate_series(1, %2) i;"
             "INSERT INTO MFMove (FlgDir, DocDate, DocMY, OfcCode, KrSbdCode, KrEmpCode, KrAccount, KrAccLoss, KrAmrNormCur, KrCost,"
             " KrLoss, KrFlgNorm, KrFlgNoCalc, KrFlgRace, KrPlace)"
             " SELECT 1, timestamp '2020-01-10', timestamp '2020-01-01', OfcKey, 1, 1, Account, AccLoss, AmrNormCur, Cost, 0, 0, 0, 0,"
             " Place FROM MFCard WHERE Place = '%1';"
             "INSERT INTO MFLoss (OfcCode, OfcNum, Name, Cost, Loss, LastMY, LastMon, LastSum, LastNorm, FlgNoCalc, FlgRace, Place, CalcMY)"
             " SELECT OfcKey, OfcNum, Name, Cost, Loss - 10, LastMY, 1, 10, LastNorm, 0, 0, Place, timestamp '2026-02-01'"
             " FROM MFCard WHERE Place = '%1';"
             "SELECT mf_save_period('%4', '2026-02-01');")
             .arg(QLatin1String(Place))
             .arg(Cards)
             .arg(First)
             .arg(Section(Place)));
}

QString RunSql(const char* Place) {
  // March 2026 follows the February snapshots that Generate writes; the roll-back and both bare
  // statements name the same month and must move with it.
  return QStringLiteral("SELECT mf_calc_amort('%1', 20, 'P1', '2026-03-01', '%2', true)").arg(QLatin1String(Place), Section(Place));
}

QString RollBackSql(const char* Place) {
  return QStringLiteral("SELECT mf_rollback_amort('%1', 20, 'P1', '2026-03-01', '%2')").arg(QLatin1String(Place), Section(Place));
}

// The same snapshots and card sums written plainly: the charge at the card's norm, capped at
// its residual value, no movement lines or earlier snapshots consulted.
QString BareRunSql(const char* Place) {
  // The snapshot is inserted first because the update takes its charge from there. Card 1 is
  // charged 1010 * 6 / 1200 = 5.05, below its residual 995, so the snapshot keeps wear 15 and the
  // card moves to 20.05. Every fiftieth card left in June 2025 and gets no row, so 19,600 of
  // 20,000 are charged.
  return QStringLiteral(
             "BEGIN;"
             "INSERT INTO MFLoss (OfcCode, OfcNum, Name, Oftype, InvNum, SbdCode, EmpCode, Account, AccLoss, AnlCode, LosCode, EqpCode,"
             " AmrCode, Cbc, AmrGroup, AmrMonth, AmrNormCur, AmrNorm, FlgNorm, Cost, Loss, FlgNoCalc, LastMY, LastMon, LastSum, FlgRace,"
             " Race, RaceMY, FlgExit, LastNorm, Place, CalcMY)"
             " SELECT OfcKey, OfcNum, Name, Oftype, InvNum, SbdCode, EmpCode, Account, AccLoss, AnlCode, LosCode, EqpCode, AmrCode, Cbc,"
             " AmrGroup, AmrMonth, AmrNormCur, AmrNorm, FlgNorm, Cost, Loss, FlgNoCalc, LastMY, 1,"
             " LEAST(ROUND(Cost * AmrNormCur::numeric / 1200, 2), Cost - Loss), FlgRace, Race, 0, FlgExit, AmrNormCur, Place, '2026-03-01'"
             " FROM MFCard WHERE Place = '%1' AND Reg = 20 AND Plan_Id = 'P1' AND (FlgExit = 0 OR ExitMY >= '2026-03-01');"
             "UPDATE MFCard c SET LastMY = l.CalcMY, LastMon = l.LastMon, LastSum = l.LastSum, Loss = c.Loss + l.LastSum"
             " FROM MFLoss l WHERE l.OfcCode = c.OfcKey AND l.CalcMY = '2026-03-01' AND c.Place = '%1';"
             "COMMIT")
      .arg(QLatin1String(Place));
}

QString BareRollBackSql(const char* Place) {
  // The update subtracts the charge held in the March snapshot, so the delete has to come after
  // it. Card 1 returns from 20.05 to 15 and takes its last month, charge and norm from the
  // February snapshot, which the delete spares.
  return QStringLiteral(
             "BEGIN;"
             "UPDATE MFCard c SET LastMY = p.CalcMY, LastMon = p.LastMon, LastSum = p.LastSum, LastNorm = p.LastNorm,"
             " Loss = c.Loss - l.LastSum FROM MFLoss l JOIN MFLoss p ON p.OfcCode = l.OfcCode AND p.CalcMY = '2026-02-01'"
             " WHERE l.OfcCode = c.OfcKey AND l.CalcMY = '2026-03-01' AND c.Place = '%1';"
             "DELETE FROM MFLoss l USING MFCard c WHERE l.OfcCode = c.OfcKey AND c.Place = '%1' AND l.CalcMY >= '2026-03-01';"
             "COMMIT")
      .arg(QLatin1String(Place));
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunStatementBenchmark(argc, argv, amb::bench::TBenchData::Empty, [&](amb::pg::PgConnection& c) {
    struct Register {
      const char* Place;
      int Cards;
    } registers[] = {{"04", 20000}, {"05", 50000}};
    int first = 0;
    for (const Register& r : registers) {
      // Both registers are filled before the first timing, so a run over one place works in tables
      // that hold all 70,000 cards.
      Generate(c, r.Place, r.Cards, first);
      first += r.Cards;
    }
    // VACUUM cannot run inside a transaction block, so it is sent by itself, once both loads are
    // in and the planner can get statistics for them.
    c.Exec(QStringLiteral("VACUUM ANALYZE"));
    // Twenty set-based steps over the register against one insert and one update.
    constexpr double kRunGoal = 4.0;
    for (const Register& r : registers) {
      const QString n = QString::number(r.Cards);
      std::printf("register of %d cards\n", r.Cards);
      // Each step leaves the month charged or undone; the untimed settle puts it back.
      amb::bench::Judge(
          QStringLiteral("assets: depreciation run, %1 cards").arg(n), kRunGoal, [&] { c.Scalar(RunSql(r.Place)); },
          [&] { c.Exec(BareRunSql(r.Place)); }, 5, [&] {
            // BareRunSql writes only MFLoss and MFCard, so March is saved as the period here,
            // whichever side ran, before the month is undone.
            c.Exec(QStringLiteral("SELECT mf_save_period('%1', '2026-03-01')").arg(Section(r.Place)));
            c.Scalar(RollBackSql(r.Place));
          });
      // The roll-back needs a charged month to undo, so one is made here outside the timing.
      c.Scalar(RunSql(r.Place));
      amb::bench::Judge(
          QStringLiteral("assets: depreciation roll-back, %1 cards").arg(n), kRunGoal, [&] { c.Scalar(RollBackSql(r.Place)); },
          [&] { c.Exec(BareRollBackSql(r.Place)); }, 5, [&] {
            // This mirrors the settle above: BareRollBackSql saves no period either, so February
            // is set before the month is charged again.
            c.Exec(QStringLiteral("SELECT mf_save_period('%1', '2026-02-01')").arg(Section(r.Place)));
            c.Scalar(RunSql(r.Place));
          });
      // The last settle leaves March charged; undoing it returns the register to February before
      // the loop goes on.
      c.Scalar(RollBackSql(r.Place));
    }
  });
}
