// The storno of a receipt of 1,000 lines with a fee per ten lines, a tax per line and per fee,
// and an entry per row: the whole copy routine (header, link, lines booked on their cards,
// fees, taxes, entries, after-write step, one transaction) against the bare statements that
// write the same rows and card balances in one transaction.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BuhSection.h"
#include "ProgramBench.h"
#include "StorRec.h"
#include "StorUtils.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

// Times the reversal of one receipt, kDoc, by CopyStorDocLines() and by the plain SQL of
// BareSql(). The fixture writes the source document with its lines, fees, taxes and entries before
// either is timed. BareSql() picks its source rows by this key and writes the negated copy under
// new keys, so a further run copies the same number of rows. Card balances are the state that
// carries over, since each bare run lowers them again.
constexpr int kDoc = 9000001;
// Fees are a tenth of this in integer division, here and in the SQL, so a multiple of ten keeps
// the printed counts and the fixture in step.
constexpr int kLines = 1000;

// The source receipt: lines 9000001.., their cards, fees, taxes and entries.
QString FixtureSql() {
  return QStringLiteral(
             "DELETE FROM storcarddef WHERE KeyCard=9001; DELETE FROM stordocdef WHERE keydoc=9001;"
             "INSERT INTO storcarddef (KeyCard, Name, Cost) VALUES (9001, 'Материалы', 1);"
             "INSERT INTO stordocdef (keydoc, name, CDefSrc, CDefDst, accsrc, accdst) VALUES (9001, 'Приход', 0, 9001, 1, 1);"
             "INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, SumAll, SumFull, SumSrc, SumDst)"
             " VALUES (%1, 9001, '1', '2025-06-01', 1, 'P1', 0, 0, 0, 0, 0);"
             "INSERT INTO storlsn (KeyLsn, DocCode, DefCode, CardDef, BudCode, NomSrc, NomDst, AccSrc, AccDst, EdpSrc, EdpDst,"
             " CPacSrc, CntSrc, CntPac, Cnt, CostSrc, CostDst, SumSrc, SumDst, SumProv)"
             " SELECT 9000000+g, %1, 9001, 2, 1, g, g, '302.34', '105.36', 1, 1, 5, 5, 5, 5, 10, 12.5, 50, 62.5, 62.5"
             " FROM generate_series(1,%2) g;"
             "SELECT StorLsnCardAdd(KeyLsn) FROM storlsn WHERE DocCode=%1 ORDER BY KeyLsn;"
             "INSERT INTO storlsf (KeyLsf, DocCode, LsnCode, FeeCode, SumAll) SELECT 9000000+g, %1, 9000000+g*10, 1, 3"
             " FROM generate_series(1,%2/10) g;"
             "INSERT INTO storlst (KeyLst, DocCode, LsnCode, ForLsf, TaxCode, SumAll) SELECT 9000000+g, %1, 9000000+g, 0, 1, 2"
             " FROM generate_series(1,%2) g;"
             "INSERT INTO storlst (KeyLst, DocCode, LsnCode, ForLsf, TaxCode, SumAll) SELECT 9100000+g, %1, 9000000+g, 1, 1, 1"
             " FROM generate_series(1,%2/10) g;"
             "INSERT INTO BUHPROV (Table_Id, Doc_Id, HTable_Id, HDoc_Id, NumDoc, DateReg, Deb, Cre, SumPrv, Plan_Id, BudCode)"
             " SELECT 'storlsn', KeyLsn, 'stordoc', %1, '1', '2025-06-01'::timestamp, '105.36', '302.34', SumProv, 'P1', 1 FROM storlsn WHERE DocCode=%1"
             " UNION ALL SELECT 'storlsf', KeyLsf, 'stordoc', %1, '1', '2025-06-01'::timestamp, '105.36', '302.11', SumAll, 'P1', 1 FROM storlsf WHERE DocCode=%1"
             " UNION ALL SELECT 'storlst', KeyLst, 'stordoc', %1, '1', '2025-06-01'::timestamp, '401.20', '302.34', SumAll, 'P1', 1 FROM storlst WHERE DocCode=%1"
             " UNION ALL SELECT 'stordoc', %1, 'stordoc', %1, '1', '2025-06-01'::timestamp, '20', '30', 1, 'P1', 1;")
      .arg(kDoc)
      .arg(kLines);
}

// The same rows written by hand: header, link, lines, cards, fees, taxes, entries.
QStringList BareSql() {
  // The source key is spliced into each statement that reads the old document; the new key comes
  // from b_doc.
  const QString d = QString::number(kDoc);
  // The temporary tables are ON COMMIT DROP, so without BEGIN each would vanish as soon as its own
  // statement ended; after COMMIT their names are free for the next run. They map old keys to new
  // ones before the inserts, so that children find their new parents. Tax 9100001 has LsnCode
  // 9000001 and ForLsf 1, so it follows the new key of that fee, not of the line with the same
  // number. An entry that matches no map is the header's own and takes b.k. Quantities and sums
  // change sign, prices do not: 5 at 12.5 becomes -5 and -62.5.
  return {QStringLiteral("BEGIN;"),
          QStringLiteral("CREATE TEMP TABLE b_doc ON COMMIT DROP AS SELECT nextval(pg_get_serial_sequence('stordoc','keydoc'))::int k;"),
          QStringLiteral("INSERT INTO stordoc (KeyDoc, DefCode, NumReg, DateReg, BudCode, Plan_Id, Reg, SumAll, SumFull, SumSrc, SumDst, Place, Shuser, RspDoc)"
                         " SELECT b.k, DefCode, 'Б', '2025-06-02'::timestamp, BudCode, Plan_Id, Reg, -SumAll, -SumFull, -SumSrc, -SumDst, Place, Shuser, 0"
                         " FROM stordoc, b_doc b WHERE KeyDoc=") + d + QLatin1Char(';'),
          QStringLiteral("INSERT INTO AmbPointer SELECT 'stordoc', ") + d + QStringLiteral(", 'stordocstorno', k FROM b_doc;"),
          QStringLiteral("CREATE TEMP TABLE b_lsn ON COMMIT DROP AS SELECT KeyLsn, nextval(pg_get_serial_sequence('storlsn','keylsn'))::int n"
                         " FROM storlsn WHERE DocCode=") + d + QLatin1Char(';'),
          QStringLiteral("INSERT INTO storlsn (KeyLsn, DocCode, DefCode, CardDef, BudCode, NomSrc, NomDst, CardSrc, CardDst, AccSrc, AccDst, EdpSrc,"
                         " EdpDst, CPacSrc, CntSrc, CntPac, Cnt, CostSrc, CostDst, SumSrc, SumDst, SumProv)"
                         " SELECT m.n, b.k, DefCode, CardDef, BudCode, NomSrc, NomDst, CardSrc, CardDst, AccSrc, AccDst, EdpSrc, EdpDst,"
                         " -CPacSrc, -CntSrc, -CntPac, -Cnt, CostSrc, CostDst, -SumSrc, -SumDst, -SumProv"
                         " FROM storlsn l JOIN b_lsn m USING (KeyLsn), b_doc b;"),
          QStringLiteral("UPDATE storcard c SET CntPac=c.CntPac-l.CntPac, Cnt=c.Cnt-l.Cnt, CurSum=c.CurSum-l.SumDst FROM storlsn l"
                         " WHERE l.DocCode=") + d + QStringLiteral(" AND c.KeyCard=l.CardDst;"),
          QStringLiteral("CREATE TEMP TABLE b_lsf ON COMMIT DROP AS SELECT KeyLsf, nextval(pg_get_serial_sequence('storlsf','keylsf'))::int n"
                         " FROM storlsf WHERE DocCode=") + d + QLatin1Char(';'),
          QStringLiteral("INSERT INTO storlsf (KeyLsf, DocCode, LsnCode, FeeCode, SumAll) SELECT m.n, b.k, COALESCE(ml.n,0), FeeCode, -SumAll"
                         " FROM storlsf f JOIN b_lsf m USING (KeyLsf) LEFT JOIN b_lsn ml ON ml.KeyLsn=f.LsnCode, b_doc b;"),
          QStringLiteral("CREATE TEMP TABLE b_lst ON COMMIT DROP AS SELECT KeyLst, nextval(pg_get_serial_sequence('storlst','keylst'))::int n"
                         " FROM storlst WHERE DocCode=") + d + QLatin1Char(';'),
          QStringLiteral("INSERT INTO storlst (KeyLst, DocCode, LsnCode, ForLsf, TaxCode, SumAll)"
                         " SELECT m.n, b.k, COALESCE(CASE WHEN t.ForLsf=0 THEN ml.n ELSE mf.n END,0), ForLsf, TaxCode, -SumAll"
                         " FROM storlst t JOIN b_lst m USING (KeyLst) LEFT JOIN b_lsn ml ON ml.KeyLsn=t.LsnCode AND t.ForLsf=0"
                         " LEFT JOIN b_lsf mf ON mf.KeyLsf=t.LsnCode AND t.ForLsf<>0, b_doc b;"),
          QStringLiteral("INSERT INTO BUHPROV (Table_Id, Doc_Id, HTable_Id, HDoc_Id, NumDoc, DateReg, DateDoc, Deb, Cre, SumPrv, Plan_Id, BudCode)"
                         " SELECT p.Table_Id, COALESCE(ml.n, mf.n, mt.n, b.k), 'stordoc', b.k, 'Б', '2025-06-02'::timestamp, '2025-06-02'::timestamp, Deb, Cre, -SumPrv, Plan_Id, BudCode"
                         " FROM BUHPROV p LEFT JOIN b_lsn ml ON p.Table_Id='storlsn' AND ml.KeyLsn=p.Doc_Id"
                         " LEFT JOIN b_lsf mf ON p.Table_Id='storlsf' AND mf.KeyLsf=p.Doc_Id"
                         " LEFT JOIN b_lst mt ON p.Table_Id='storlst' AND mt.KeyLst=p.Doc_Id, b_doc b"
                         " WHERE p.HDoc_Id=") + d + QStringLiteral(" AND p.HTable_Id='stordoc';"),
          QStringLiteral("COMMIT;")};
}

}  // namespace

int main(int argc, char** argv) {
  const amb::bench::TBenchStart start{.OfficePlan = true, .Rows = FixtureSql()};
  return amb::bench::RunDatabaseBenchmark(argc, argv, start, [&](TAmbDatabase* db) {
    // The entries are one per line, fee and tax plus one for the header: 1000 + 100 + 1100 + 1 =
    // 2201.
    std::printf("storno of a receipt of %d lines, %d fees, %d taxes, %d entries\n", kLines, kLines / 10, kLines + kLines / 10,
                kLines + kLines / 10 * 2 + kLines + 1);
    // Lives outside the timed lambda so that each copy gets a document number of its own: the
    // prefix with 1, then with 2, and so on.
    int n = 0;
    amb::bench::Judge(
        QStringLiteral("stor: storno of a 1,000-line document with fees, taxes and entries"), amb::bench::kReportGoal,
        [&] {
          // Reading the header is part of the timed work. The record has to be filled by
          // ReadByKey() before its address goes to the copy routine, and both objects work on the
          // same database name. The copy is dated 2 June 2025, the day after the receipt, as in
          // BareSql().
          TStorDocRec rec(db->DatabaseName);
          rec.ReadByKey(Variant(kDoc));
          TAmbQuery copy;
          copy.SetDatabaseName(db->DatabaseName);
          CopyStorDocLines(&copy, &rec, true, true, QStringLiteral("С") + QString::number(++n), TDateTime::EncodeDate(2025, 6, 2), false, 0,
                           0, false);
        },
        [&] {
          // The list is built anew on each call, but its text does not change; the new keys are
          // drawn from the sequences on the server.
          amb::bench::ExecLines(db->DatabaseName, BareSql());
        });
  });
}
