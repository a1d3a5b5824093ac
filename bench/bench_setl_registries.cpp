// setl's payment-system registries on 200,000 individual payers (a contract each, one in ten
// also with a terminated one; two bills and one payment each): a sent registry made (balances,
// states, addresses, names) against one hand-written statement giving the same lines, and a
// received file of 100,000 lines read and stored against the same header and lines inserted
// by one statement, and the debt registry of every payer built and written against one statement
// giving its rows. Starts a throw-away cluster of its own.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "DebtRegistry.h"
#include "PgConnection.h"
#include "RegistryFiles.h"
#include "SetlRegistry.h"
#include "TextCodec.h"
#include "Verdict.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kPayers = 200000;
constexpr int kImportLines = 100000;
// Several set-based steps over temporary tables against one statement; a file parsed and
// written in batches against rows the server makes itself.
constexpr double kRegistryGoal = 3.0;

const QString kBareSent = QStringLiteral(
    "INSERT INTO tmp_bare (HdrCode, PayCode, RestSum, Address, Place, PayName)"
    " SELECT 0, h.CorCode, b.s, left(concat_ws(',', COALESCE(t.name,''), COALESCE(s.name,''), COALESCE(e.BldNum,'')), 70), b.Place,"
    "  left(r.name, 70)"
    " FROM (SELECT DISTINCT ON (CorCode) CorCode, AgrKey FROM AgrHdr WHERE CorSpr=2 AND CorCode<>0"
    "  ORDER BY CorCode, CASE CurStat WHEN 16 THEN 1 WHEN 32 THEN 2 WHEN 48 THEN 3 ELSE 4 END, AgrKey DESC) h"
    " JOIN (SELECT CodePay, Place, SUM(x) s FROM (SELECT CodePay, Place, ROUND(SumPrc,2) x FROM Bill WHERE COALESCE(FlgDir,0)=0 AND SprPay=2"
    "  UNION ALL SELECT CodePay, Place, -ROUND(SumPrc,2) FROM pay WHERE COALESCE(FlgDir,0)=0 AND SprPay=2) q GROUP BY CodePay, Place) b"
    "  ON b.CodePay=h.CorCode AND b.s<>0"
    " LEFT JOIN AgrObj o ON o.AgrCode=h.AgrKey LEFT JOIN EngObj e ON e.ObjKey=o.EngCode"
    " LEFT JOIN reference t ON t.code=e.TwnCode LEFT JOIN reference s ON s.code=e.StrCode"
    " LEFT JOIN AllRef r ON r.codespr=2 AND r.code=h.CorCode");

// The debt registry's rows: balances per payer and place, the first state's contract and its
// address, the telephone and the name, in one statement.
const QString kBareDebt = QStringLiteral(
    "SELECT r.name, concat_ws(',', COALESCE(t.name,''), COALESCE(s.name,''), COALESCE(e.BldNum,'')), h.CorCode, b.flat, b.errflat"
    " FROM (SELECT DISTINCT ON (CorCode) CorCode, CurStat, AgrKey FROM AgrHdr WHERE CorSpr=2 AND CorCode<>0"
    "  ORDER BY CorCode, CASE CurStat WHEN 16 THEN 1 WHEN 32 THEN 2 WHEN 48 THEN 3 ELSE 4 END, AgrKey DESC) h"
    " LEFT JOIN (SELECT CodePay, SUM(x) FILTER (WHERE Place='flat') flat, SUM(x) FILTER (WHERE Place='errflat') errflat FROM ("
    "  SELECT CodePay, Place, ROUND(SumPrc,2) x FROM Bill WHERE COALESCE(FlgDir,0)=0 AND SprPay=2 AND Place IN ('flat','errflat')"
    "  UNION ALL SELECT CodePay, Place, -ROUND(SumPrc,2) FROM pay WHERE COALESCE(FlgDir,0)=0 AND SprPay=2 AND Place IN ('flat','errflat')) q"
    "  GROUP BY CodePay) b ON b.CodePay=h.CorCode"
    " LEFT JOIN AgrObj o ON o.AgrCode=h.AgrKey LEFT JOIN EngObj e ON e.ObjKey=o.EngCode"
    " LEFT JOIN reference t ON t.code=e.TwnCode LEFT JOIN reference s ON s.code=e.StrCode"
    " LEFT JOIN AllRef r ON r.codespr=2 AND r.code=h.CorCode"
    " WHERE NOT (h.CurStat=48 AND COALESCE(b.flat,0)=0 AND COALESCE(b.errflat,0)=0) ORDER BY r.name");

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark(argc, argv, [&] {
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    cluster.Exec(QStringLiteral(
        "INSERT INTO reference (code, type, name) VALUES (900001, 'TWN', 'Город'), (900002, 'STR', 'ул. Ленина');"
        "INSERT INTO Flat (keycnt, numcnt, FIO) SELECT i, 'Ф' || i, 'Плательщик ' || i FROM generate_series(1, %1) i;"
        "INSERT INTO EngObj (ObjKey, TwnCode, StrCode, BldNum, AprNum) SELECT i, 900001, 900002, (i % 300)::text, (i % 90)::text"
        " FROM generate_series(1, %1) i;"
        "INSERT INTO AgrHdr (AgrKey, CorSpr, CorCode, CurStat, SgnDate) SELECT i, 2, i, 16, '2025-01-01' FROM generate_series(1, %1) i;"
        "INSERT INTO AgrHdr (AgrKey, CorSpr, CorCode, CurStat, CurDate, SgnDate) SELECT %1 + i, 2, i * 10, 48, '2025-06-01', '2024-01-01'"
        " FROM generate_series(1, %1 / 10) i;"
        "INSERT INTO AgrObj (AgrCode, EngCode) SELECT i, i FROM generate_series(1, %1) i;"
        "INSERT INTO Bill (FlgDir, Place, DateReg, SprPay, CodePay, SumPrc) SELECT 0, CASE WHEN i % 4 = 0 THEN 'errflat' ELSE 'flat' END,"
        " '2026-01-10', 2, (i % %1) + 1, 100 + i % 500 FROM generate_series(1, 2 * %1) i;"
        "INSERT INTO pay (FlgDir, Place, DateReg, SprPay, CodePay, SumPrc) SELECT 0, 'flat', '2026-01-20', 2, i, 100"
        " FROM generate_series(1, %1) i;"
        "ANALYZE;")
               .arg(kPayers));
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    TAmbQuery q;
    q.SetDatabaseName(db->DatabaseName);
    auto exec = [&](const QString& Sql) {
      q.Close();
      q.SQL().SetText(Sql);
      q.ExecSQL();
      q.Close();
    };
    // The bare statements write the same rows into a table of the lines' shape.
    exec(QStringLiteral("CREATE TEMP TABLE tmp_bare (LIKE AgrBnk INCLUDING DEFAULTS INCLUDING IDENTITY)"));
    TRegistryParams p;
    p.Date = TDateTime::Today();
    int key = 0;
    amb::bench::Judge(
        QStringLiteral("setl: sent registry of %L1 payers made").arg(kPayers), kRegistryGoal, [&] { key = CreateRegistry(&q, p); },
        [&] { exec(kBareSent); }, 3,
        [&] { exec(QStringLiteral("DELETE FROM AgrBnkHdr; DELETE FROM tmp_bare;")); });
    key = CreateRegistry(&q, p);
    {
      amb::pg::PgConnection c(cluster.ConnInfo());
      std::printf("sent registry: %s lines\n", qPrintable(c.Scalar(QStringLiteral("SELECT COUNT(*) FROM AgrBnk WHERE HdrCode=%1").arg(key))));
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("in.txt"));
    {
      QString text = QStringLiteral("#17;Номер реестра\r\n#25/03/2026 12:00:00;Дата формирования реестра\r\n");
      for (int i = 1; i <= kImportLines; ++i)
        text += QStringLiteral("ПЛАТЕЛЬЩИК %1;ГОРОД,УЛ. ЛЕНИНА,%2,%3;%1;%4.%5\r\n").arg(i).arg(i % 300).arg(i % 90).arg(100 + i % 500).arg(i % 100, 2, 10, QLatin1Char('0'));
      QFile f(file);
      if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write");
      f.write(TTextCodec::Win1251().Encode(text));
    }
    amb::bench::Judge(
        QStringLiteral("setl: received registry of %L1 lines read and stored").arg(kImportLines), kRegistryGoal,
        [&] {
          if (ImportRegistryFiles(&q, {file}, {}, 1, 1, true, true).Keys.size() != 1) throw std::runtime_error("import refused");
        },
        [&] {
          exec(QStringLiteral("WITH h AS (INSERT INTO AgrBnkHdr (FlgDir, DateReg, ReeNum, Type, Service) VALUES (1, '2026-03-25', '17', 1, 1)"
                              " RETURNING i_key) INSERT INTO AgrBnk (HdrCode, PayCode, PayName, Address, RestSum, Comm, Place)"
                              " SELECT h.i_key, i, 'ПЛАТЕЛЬЩИК ' || i, 'ГОРОД,УЛ. ЛЕНИНА,' || (i % 300) || ',' || (i % 90),"
                              " 100 + i % 500 + (i % 100) / 100.0, '', 'flat' FROM h, generate_series(1, %1) i")
                   .arg(kImportLines));
        },
        3, [&] { exec(QStringLiteral("DELETE FROM AgrBnkHdr")); });
    const QString debtFile = dir.filePath(QStringLiteral("debt.txt"));
    amb::bench::Judge(
        QStringLiteral("setl: debt registry of %L1 payers written").arg(kPayers), kRegistryGoal,
        [&] { ExportDebtRegistry(&q, debtFile); },
        [&] {
          q.Close();
          q.SQL().SetText(kBareDebt);
          q.Open();
          q.Close();
        },
        3, [] {});
    FreeCurrentDatabase();
  });
}
