// The files that leave the building, for 5,000 bills each: the dBase export and a charge
// message of the payment information system (written and logged), each beside the bare SQL
// that reads the same rows. Target: 2 s each.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BillDbfExport.h"
#include "GisGmp.h"
#include "PgConnection.h"
#include "TextCodec.h"
#include "Verdict.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <vector>

namespace {

// The SQL in kRows and the bare charge query spell out 5000 as a literal, so changing this
// constant alone would leave the key list, the stored bills and the comparison query out of step.
constexpr int kBills = 5000;
constexpr int kRuns = 3;
using amb::bench::Median;
using amb::bench::Ms;

// Payer codes come from 2 + g % 199, which stays within 2 to 200 (bill 198 gives 200, bill 199
// gives 2), so a payer always has a seeded firm and differs from the recipient, firm 1. SprPay is
// 1 throughout, so the payer joins below match Firm and not Flat. Each bill gets one listblc line
// of 100 + 18 = 118.
const char* kRows =
    "INSERT INTO reference (code, type, name) VALUES (900, 'ОФК', 'УФК по г. Москве') ON CONFLICT DO NOTHING;"
    "INSERT INTO Firm (code, shifr, name, Inn, KPP, Account, MFO, OKTMO, NameBank, Kabank, OFKCode, address, Phone)"
    " SELECT g, 'F' || g, 'Организация № ' || g, lpad(g::text, 10, '7'), '770101001', '40601810000000000001', '044525000', '45000000',"
    " 'ГУ Банка России', '30101810000000000000', 900, 'Москва, ул. Первая, ' || g, '111-11-11'"
    " FROM generate_series(1, 200) g ON CONFLICT DO NOTHING;"
    "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, DateTrb, SumPrc, BClasCode, SprRec, CodeRec, SprPay, CodePay, numdem, datedem, pmonth, Place)"
    " SELECT g, 0, g::text, DATE '2025-01-01' + (g % 300), DATE '2025-01-01' + (g % 300), 100 + g % 1000, '00011302990000000130',"
    " 1, 1, 1, 2 + g % 199, 'Д-' || g, DATE '2024-12-01', 1 + g % 12, 'СЧЕТ' FROM generate_series(1, 5000) g ON CONFLICT DO NOTHING;"
    "INSERT INTO listblc (KeyBill, SumBase, SumTax, SumAll) SELECT g, 100, 18, 118 FROM generate_series(1, 5000) g;";

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark<QApplication>(argc, argv, [&] {
    amb::bench::TBenchCluster cluster(amb::bench::TBenchData::Empty);
    cluster.Exec(QString::fromUtf8(kRows));
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    QTemporaryDir dir;
    QList<int> keys;
    for (int k = 1; k <= kBills; ++k) keys << k;
    // Built once, outside the timed sections, so joining 5,000 numbers into text is not charged to
    // the bare query.
    const QString keyList = [&] {
      QStringList k;
      for (int v : keys) k << QString::number(v);
      return k.join(QLatin1Char(','));
    }();
    // Last() moves through to the final row, so the time covers reading the result and not just
    // opening the query.
    const auto bare = [&](const QString& Sql) {
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      q.SetParamCheck(false);
      q.SQL().SetText(Sql);
      q.Open();
      q.Last();
      q.Close();
    };

    std::vector<double> dbf, dbfBare, gis, gisBare;
    // The four measurements alternate within each run, so a slow spell of the machine touches
    // exports and bare queries alike instead of one whole series.
    for (int r = 0; r < kRuns; ++r) {
      dbf.push_back(Ms([&] { WriteBillsDbf(keys, dir.filePath(QStringLiteral("b.dbf")), TTextCodec::Ibm866()); }));
      // GROUP BY counts positions: 1 to 16 are the plain columns and the three sums follow. A
      // column added before the sums must extend that list, or PostgreSQL rejects the query.
      dbfBare.push_back(Ms([&] {
        bare(QStringLiteral("SELECT Bil.KeyBill,Bil.numreg,Bil.datereg,Bil.codepay,Bil.sprpay,Bil.numdem,Bil.datedem,Bil.pmonth,Bil.Place,"
                            " Frm.name,Frm.INN,Frm.KPP,Frm.Account,Frm.mfo,Frm.address,Frm.Phone,"
                            " SUM(sumall),SUM(sumbase),SUM(sumtax) FROM bill Bil LEFT JOIN listblc Blc ON Blc.keybill=Bil.KeyBill"
                            " LEFT JOIN Firm Frm ON Frm.Code=Bil.codepay AND Bil.sprpay=1 WHERE Bil.KeyBill IN (") +
             keyList + QStringLiteral(") GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16 ORDER BY Bil.DateReg"));
      }));
      // The writer is created inside the timed section, so nothing it holds carries over between
      // runs. Prefetch gets the whole key list before the first AddDocument, and SaveAndLog comes
      // last, once all 5,000 documents are in the message.
      gis.push_back(Ms([&] {
        TGisGmpBil w;
        w.BeginMessage();
        w.Prefetch(keys);
        for (int k : keys) w.AddDocument(k);
        w.SaveAndLog(dir.filePath(QStringLiteral("g.xml")));
      }));
      gisBare.push_back(Ms([&] {
        bare(QStringLiteral("SELECT Bil.FlgDir,Bil.NumReg,Bil.DateReg,Bil.DateTrb,Bil.SumPrc,Bil.BClasCode,RecFirm.Name,RecFirm.Inn,RecFirm.KPP,"
                            " RecFirm.Account,RecFirm.Mfo,RecFirm.OKTMO,Ofk.Name,Bil.SprPay,Bil.CodePay,PayFirm.Inn,PayFirm.KPP,PayFlat.GisGmpInn"
                            " FROM bill Bil LEFT JOIN Firm RecFirm ON RecFirm.Code=Bil.CodeRec AND Bil.SprRec=1"
                            " LEFT JOIN Reference OFK ON RecFirm.OFKCode=OFK.code LEFT JOIN Firm PayFirm ON PayFirm.Code=Bil.CodePay AND Bil.SprPay=1"
                            " LEFT JOIN Flat PayFlat ON PayFlat.KeyCnt=Bil.CodePay AND Bil.SprPay=2 WHERE Bil.KeyBill BETWEEN 1 AND 5000"));
      }));
    }
    std::printf("bill exports of %d bills (median of %d)\n", kBills, kRuns);
    std::printf("  dBase file %.1f ms, bare SQL of its rows %.1f ms\n", Median(dbf), Median(dbfBare));
    std::printf("  charge message written and logged %.1f ms, bare SQL of its rows %.1f ms\n", Median(gis), Median(gisBare));
    // Only the two export medians are judged, against 2000 ms; the bare SQL times are printed for
    // comparison and do not affect the verdict.
    amb::bench::JudgeAbsolute(QStringLiteral("bill: dBase export of 5,000 bills"), Median(dbf), 2000);
    amb::bench::JudgeAbsolute(QStringLiteral("bill: charge message of 5,000 bills"), Median(gis), 2000);
    // Called while the cluster is still alive, since the cluster is destroyed only when the lambda
    // ends.
    FreeCurrentDatabase();
  });
}
