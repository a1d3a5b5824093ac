// The contract list over 50,000 contracts (four fifths with legal entities, the rest of flats;
// two thirds signed, a few terminated) with 200,000 guard-kind lines: the first screen of a new
// list of each kind (the temporary table built, its names, sums and flats filled, the list opened
// and its first rows read) beside the bare query of the headers in the same order. Starts a
// throw-away cluster of its own.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridAgr.h"
#include "LibMainHooks.h"
#include "PgConnection.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 7;
constexpr int kScreenRows = 40;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Ms(const std::function<void()>& Step) {
  QElapsedTimer t;
  t.start();
  Step();
  return t.nsecsElapsed() / 1e6;
}

void Generate(amb::pg::PgConnection& c) {
  c.Exec(QStringLiteral(
      "INSERT INTO Firm (code, shifr, name, del) SELECT i, 'F' || i, 'Организация ' || i, 0 FROM generate_series(1, 5000) i;"
      "INSERT INTO Flat (keycnt, numcnt, FIO, del) SELECT i, 'P' || i, 'Жилец ' || i, 0 FROM generate_series(1, 10000) i;"
      "INSERT INTO Employee (keyemp, family, Name, del, flggrp) SELECT i, 'Инспектор', i::text, 0, 0 FROM generate_series(1, 20) i;"
      "INSERT INTO AgrType (KeyAgrType, Shifr, Name, Kind, Agr_id) VALUES (1, 'ЮЛ', 'Объекты', 1, 0), (2, 'ФЛ', 'Квартиры', 2, 0);"
      // Contract i: kind 2 every fifth; never signed every third; terminated every seventeenth.
      "INSERT INTO AgrHdr (AgrKey, Kind, TypeCode, AgrNum, BegDate, InspectCode, CorSpr, CorCode, CurStat, HstCode, LstSum, TaxSum, TaxRate)"
      " SELECT i, CASE WHEN i % 5 = 0 THEN 2 ELSE 1 END, CASE WHEN i % 5 = 0 THEN 2 ELSE 1 END, i::text, DATE '2024-01-01' + i % 700,"
      "  i % 20 + 1, CASE WHEN i % 5 = 0 THEN 2 ELSE 1 END, CASE WHEN i % 5 = 0 THEN i % 10000 + 1 ELSE i % 5000 + 1 END,"
      "  CASE WHEN i % 3 = 0 THEN 0 WHEN i % 17 = 0 THEN 48 ELSE 16 END, CASE WHEN i % 3 = 0 THEN 0 ELSE i END, 4000, 800, 20"
      " FROM generate_series(1, 50000) i;"
      "INSERT INTO AgrHst (HstKey, AgrCode, SgnDate, SqnStat, SqnLstSum, oper, TaxSum, TaxRate)"
      " SELECT AgrKey, AgrKey, BegDate, CurStat, LstSum, CASE WHEN CurStat = 48 THEN 3 ELSE 0 END, 800, 20 FROM AgrHdr WHERE HstCode <> 0;"
      "INSERT INTO AgrObj (ObjKey, AgrCode, Kind, Name, CurStat) SELECT AgrKey, AgrKey, Kind, 'Объект ' || AgrKey, CurStat FROM AgrHdr;"
      "INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SqnStat, LstSum, Phone)"
      " SELECT AgrKey, AgrKey, 0, CurStat, LstSum, '2' || AgrKey FROM AgrHdr"
      " UNION ALL SELECT AgrKey, AgrKey, HstCode, CurStat, LstSum, '2' || AgrKey FROM AgrHdr WHERE HstCode <> 0;"
      // Four lines a contract: the pending copy and the current step share them.
      "INSERT INTO AgrObjLst (LstKey, HstCode, AgrCode, ObjCode, MnsCode, SqnStat, LstSum)"
      " SELECT h.AgrKey * 4 + n, 0, h.AgrKey, h.AgrKey, n, h.CurStat, 1000 FROM AgrHdr h, generate_series(0, 3) n WHERE h.HstCode = 0"
      " UNION ALL SELECT h.AgrKey * 4 + n, CASE WHEN n < 2 THEN 0 ELSE h.HstCode END, h.AgrKey, h.AgrKey, n, h.CurStat, 1000"
      " FROM AgrHdr h, generate_series(0, 3) n WHERE h.HstCode <> 0;"));
  c.Exec(QStringLiteral("VACUUM ANALYZE"));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int rc = 0;
  try {
    amb::bench::TBenchCluster cluster;
    int lines = 0;
    {
      amb::pg::PgConnection c(cluster.ConnInfo());
      Generate(c);
      lines = c.Scalar(QStringLiteral("SELECT count(*) FROM AgrObjLst")).toInt();
    }
    TAmbDatabase* db = CurrentDatabase();
    db->ErrOnNoUsr = false;
    db->ConnectionString = QString(cluster.ConnInfo()).replace(QLatin1Char(' '), QLatin1Char(';'));
    db->Open();
    InstallLibMainHooks();
    TCustomArm arm;
    arm.SetAsCurrent();

    std::printf("contract list over 50,000 contracts and %d lines (first %d rows; median of %d)\n", lines, kScreenRows, kRuns);
    // The headers of the kind, not terminated, in the list's order: the query the list stands on.
    const auto bare = [&](int Kind) {
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      q.SQL().Assign({QStringLiteral("SELECT ah.* FROM AgrHdr ah WHERE ah.Kind=") + QString::number(Kind) +
                          QStringLiteral(" AND (ah.CurStat & 48)<>48"),
                      QStringLiteral("ORDER BY ") + SqlRightAlignExpr(QStringLiteral("ah.AgrNum"), 30)});
      q.Open();
      for (int i = 0; i < kScreenRows && !q.Eof(); ++i) q.Next();
      q.Close();
    };
    for (int kind : {1, 2}) {
      std::vector<double> list, query;
      int rows = 0;
      for (int r = 0; r < kRuns; ++r) {
        std::unique_ptr<TgridAgr> w(kind == 2 ? new TGridAgrFlat() : new TgridAgr());
        w->SetKind(kind);
        w->ShowPlain();
        list.push_back(Ms([&] {
          w->Reopen();
          TDataSet* ds = w->GetDataSet();
          for (int i = 0; i < kScreenRows && !ds->Eof(); ++i) ds->Next();
        }));
        rows = w->GetRecordCount();
        query.push_back(Ms([&] { bare(kind); }));
      }
      std::printf("  kind %d (%d rows): first screen of the list %.1f ms, bare query of the headers %.1f ms\n", kind, rows,
                  Median(list), Median(query));
      // The statements of one build, each on its own, and the list's query over their table.
      std::unique_ptr<TgridAgr> w(kind == 2 ? new TGridAgrFlat() : new TgridAgr());
      w->SetKind(kind);
      w->ShowPlain();
      w->Reopen();
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      QStringList steps;
      for (const QString& sql : w->FillStatements()) {
        const double ms = Ms([&] { RunQueryLines(&q, false, {sql}); });
        steps << QStringLiteral("%1 ms %2").arg(ms, 0, 'f', 1).arg(sql.simplified().left(60));
      }
      const double open = Ms([&] {
        TAmbQuery grid;
        grid.SetDatabaseName(db->DatabaseName);
        grid.SQL().Assign(w->qSelect->SQL().Lines());
        grid.Open();
        for (int i = 0; i < kScreenRows && !grid.Eof(); ++i) grid.Next();
        grid.Close();
      });
      steps << QStringLiteral("%1 ms the list's query, first rows").arg(open, 0, 'f', 1);
      for (const QString& line : steps) std::printf("    %s\n", line.toUtf8().constData());
      RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS tmp_tmpagrs")});
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  return rc;
}
