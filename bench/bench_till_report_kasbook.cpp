// The cashier's report on the office data set, for one day and for a whole year of orders: the
// window's whole refresh (its counts, totals and opening, and the list's first screen) against
// the bare statements that give the same rows and sums.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BuhSection.h"
#include "GridKasBook.h"
#include "KasFlt.h"
#include "ProgramBench.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

void Bare(TAmbDatabase* Db, const QString& From, const QString& To) {
  const QString period = QStringLiteral("k.DateReg>='") + From + QStringLiteral("' AND k.DateReg<='") + To + QLatin1Char('\'');
  TAmbQuery q;
  q.SetDatabaseName(Db->DatabaseName);
  q.SQL().SetText(QStringLiteral("SELECT COALESCE(k.FlgDir,0),CASE COALESCE(k.SrcFin,0) WHEN 1 THEN 1 ELSE 0 END,COUNT(*),SUM(ROUND(k.SumDoc,2))"
                                 " FROM KASSORDER k WHERE k.DateReg<='") +
                  To + QStringLiteral("' AND COALESCE(k.Stat,0)=0 GROUP BY 1,2"));
  q.Open();
  q.Close();
  q.SQL().SetText(QStringLiteral("SELECT k.FlgDir,Prv.KeyProv,k.Code,k.NumDoc,k.DateReg,rtrim(COALESCE(k.KorrName,''))||' '||ltrim(COALESCE(k.KorrRep,'')),"
                                 "Prv.Deb,Prv.Cre,COALESCE(Prv.SumPrv,k.SumDoc) FROM KASSORDER k LEFT JOIN BUHPROV Prv ON Prv.Doc_id=k.Code AND "
                                 "Prv.Table_id='korder' WHERE ") +
                  period + QStringLiteral(" AND COALESCE(k.Stat,0)=0 ORDER BY k.DateReg,k.FlgDir,k.NumDoc,6,k.Code,Prv.KeyProv"));
  q.Open();
  amb::bench::ReadScreen(&q);
  q.Close();
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunDatabaseBenchmark(argc, argv, {.OfficePlan = true}, [&](TAmbDatabase* db) {
    ResetKasFlt();
    // The rest of each result materialises untimed: neither side's reopening waits for what the
    // other left on the server.
    const auto settle = [&] {
      db->FinishPending();
      db->FinishListsPending();
    };
    struct Case {
      const char* What;
      QDate From, To;
    };
    for (const Case& c : {Case{"till: cashier's report of a day", QDate(2025, 6, 16), QDate(2025, 6, 16)},
                          Case{"till: cashier's report of a year", QDate(2025, 1, 1), QDate(2025, 12, 31)}}) {
      TGridKasBook book;
      book.DateBeg = TDateTime::FromDate(c.From);
      book.DateEnd = TDateTime::FromDate(c.To);
      book.ShowPlain();
      book.Reopen();
      std::printf("%s: %d rows, %d receipt and %d expense orders\n", c.What, book.GetRecordCount(), book.Totals.InCount, book.Totals.OutCount);
      amb::bench::Judge(
          QString::fromUtf8(c.What), amb::bench::kReportGoal,
          [&] {
            amb::bench::ReopenScreen(book);
          },
          [&] { Bare(db, c.From.toString(Qt::ISODate), c.To.toString(Qt::ISODate)); }, 5, settle);
    }
  });
}
