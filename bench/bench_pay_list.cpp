// The payment list on the office data set (150,000 payments of a year, two allocations in three
// payments, entries under every allocated one): a month of it as the list builds it, its steps
// apart (the temporary table, the totals, the opening of the grid's query), the whole reopening
// against a statement of the month's payments with the list's columns and their totals, and the
// reopening with the colour of payments without entries.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "ProgramBench.h"
#include "BenchMain.h"
#include "Verdict.h"
#include <QtCore/QRegularExpression>
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "GridPay.h"
#include "PgConnection.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 7;

using amb::bench::Median;
using amb::bench::Ms;

// The list's ORDER BY over the bare statement's alias x.
QString OrderClause(const QString& Sql) {
  const int at = Sql.lastIndexOf(QStringLiteral("ORDER BY"), -1, Qt::CaseInsensitive);
  return at < 0 ? QString() : Sql.mid(at).replace(QRegularExpression(QStringLiteral("\\btmp_\\w+\\.")), QStringLiteral("x."));
}

// The month's payments with the list's columns and correspondents, and their totals.
QStringList BareSql(const QString& Order) {
  const QString month = QStringLiteral(" p.DateReg>='2025-03-01' AND p.DateReg<='2025-03-31'");
  return {QStringLiteral(
              "SELECT x.* FROM (SELECT p.DateReg, p.NumReg, p.NumRec, p.DateRec, CASE p.FlgDir WHEN 0 THEN CorPay.Name ELSE CorRec.Name END CorName,"
              " p.CodePay, p.SprPay, p.CodeRec, p.SprRec, p.FlgDir, p.SumPrc, p.SumPay,"
              " CASE WHEN ABS(COALESCE(p.SumPrc,0))>ABS(COALESCE(p.SumPay,0)) THEN COALESCE(p.SumPrc,0)-COALESCE(p.SumPay,0)-COALESCE(p.SumStr,0) ELSE 0 END SumRest,"
              " p.SumStr, p.SumStr SumStrOrig, p.TaxPayRate, p.TaxPaySum, COALESCE(p.TaxPaySum,0)+COALESCE(p.SumPrc,0) SumAll, Typ.Name TypeName,"
              " p.Reg, p.Comm, p.Packet, p.Place, p.keypay"
              " FROM pay p LEFT JOIN AllRef CorPay ON CorPay.CodeSpr=p.SprPay AND CorPay.Code=p.CodePay"
              " LEFT JOIN AllRef CorRec ON CorRec.CodeSpr=p.SprRec AND CorRec.Code=p.CodeRec"
              " LEFT JOIN reference Typ ON Typ.Code=p.CodeType WHERE") +
              month + QStringLiteral(") x ") + Order,
          QStringLiteral("SELECT count(*) count, COALESCE(SUM(p.SumPrc),0) sumprc, COALESCE(SUM(p.SumPay),0) sumpay, SUM(p.SumStr) FROM pay p WHERE") + month};
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunDatabaseBenchmark(argc, argv, {}, [&](TAmbDatabase* db) {

    int rows = 0, count = 0;
    std::vector<double> build, totals, open, whole, colour;
    {
      TGridPay list;
      list.SetDirection(-1);
      list.FltDateReg->SetMinValue(TDateTime::FromDate(QDate(2025, 3, 1)).Value());
      list.FltDateReg->SetMaxValue(TDateTime::FromDate(QDate(2025, 3, 31)).Value());
      list.FltPayFullPay->SetIsOn(false);
      list.ShowPlain();
      list.Reopen();
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      for (int r = 0; r < kRuns; ++r) {
        // The steps of one build, each on its own.
        build.push_back(Ms([&] { list.BuildTmpPays(&q); }));
        totals.push_back(Ms([&] { list.ReadTotals(&q); }));
        open.push_back(Ms([&] {
          TAmbQuery grid;
          grid.SetDatabaseName(db->DatabaseName);
          grid.SQL().Assign(list.qSelect->SQL().Lines());
          grid.Open();
          grid.Close();
        }));
        whole.push_back(Ms([&] { list.Reopen(); }));
      }
      rows = list.GetRecordCount();
      count = list.TotalCount();
      const QStringList bare = BareSql(OrderClause(list.qSelect->SQL().Text()));
      {
        // The month's rows with the columns both read, and the totals, or the ratio means nothing.
        const QStringList fields{QStringLiteral("DateReg"), QStringLiteral("NumReg"), QStringLiteral("CorName"), QStringLiteral("FlgDir"),
                                 QStringLiteral("SumPrc"),  QStringLiteral("SumPay"), QStringLiteral("SumRest"), QStringLiteral("SumStr"),
                                 QStringLiteral("TaxPaySum"), QStringLiteral("SumAll"), QStringLiteral("TypeName"), QStringLiteral("keypay")};
        QStringList shown = amb::bench::RowsText(list.GetDataSet(), fields);
        shown << QStringLiteral("%1|%2|%3").arg(list.TotalCount()).arg(amb::bench::CellText(list.TotalSumPrc()), amb::bench::CellText(list.TotalSumPay()));
        TAmbQuery t;
        t.SetDatabaseName(db->DatabaseName);
        t.SQL().SetText(bare[0]);
        t.Open();
        QStringList hand = amb::bench::RowsText(&t, fields);
        t.Close();
        t.SQL().SetText(bare[1]);
        t.Open();
        hand << amb::bench::RowsText(&t, {QStringLiteral("count"), QStringLiteral("sumprc"), QStringLiteral("sumpay")});
        t.Close();
        amb::bench::CheckSameRows(QStringLiteral("payment list"), shown, hand);
      }
      amb::bench::Judge(
          QStringLiteral("bill: payment list of a month, first screen with its totals"), amb::bench::kListGoal,
          [&] {
            list.Reopen();
            for (int i = 0; i < 40 && !list.GetDataSet()->Eof(); ++i) list.GetDataSet()->Next();
          },
          [&] {
            TAmbQuery first;
            first.SetDatabaseName(db->DatabaseName);
            first.SQL().SetText(bare[0]);
            first.Open();
            for (int i = 0; i < 40 && !first.Eof(); ++i) first.Next();
            amb::bench::OpenBare(db->DatabaseName, bare[1]);
          },
          5, [&] { db->FinishPending(); });
      list.NProvColor->setChecked(true);
      list.NProvColorClick();
      for (int r = 0; r < kRuns; ++r) colour.push_back(Ms([&] { list.Reopen(); }));
      list.NProvColor->setChecked(false);
      list.NProvColorClick();
    }
    std::printf("payment list, March 2025 of 150,000 payments (%d rows, totals of %d; median of %d)\n", rows, count, kRuns);
    std::printf("  build of the temporary table %.1f ms, totals %.1f ms, opening of the list's query %.1f ms\n", Median(build),
                Median(totals), Median(open));
    std::printf("  whole reopening %.1f ms, with the colour of payments without entries %.1f ms\n", Median(whole), Median(colour));
  });
}
