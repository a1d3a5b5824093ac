// The invoice statements on the office data set with 20,000 more outgoing invoices in the second
// quarter of 2025 (a block at 20% and a block at 10% each, half paid): the separate VAT accounting
// of the quarter filtered to 20% (its calculation, the list and its first
// screen) against one statement that gives the same balances per payer, and the register of the
// quarter (headings, lines and block totals numbered in reading order) against one statement
// that lists the same rows in the same order.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "InvoiceBenchArm.h"
#include "BilCustomSection.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "FltNumeric.h"
#include "GridMovePay.h"
#include "GridSONds.h"
#include "PgConnection.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

// Invoice g has the key 900000+g and two blocks, 1800000+2*g at 20% and the next odd key at 10%,
// so the blocks of different invoices never share a key. The amounts must agree across the tables:
// for g = 3 the invoice is 1313, made of 1200 and 113, and the second block is 103 plus 10 of tax.
// Invoice dates run over the 91 days from 1 April to 30 June and payments from 5 April to 28 June,
// so all of them are turnovers of the quarter.
void AddQuarter(amb::pg::PgConnection& Db, int Count) {
  // The cast in NULL::int gives the column of the UNION its type; with two bare NULLs PostgreSQL
  // would make it text. All the allocations hang on the single payment 990001, which is therefore
  // inserted before them. Each is 655, half of the basic 1310.
  Db.Exec(QStringLiteral(
              "INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, NumRec) VALUES (990001, 990001, 0, 0, 'БЕНЧ') ON CONFLICT DO NOTHING;"
              "INSERT INTO bill (keybill, keygroup, FlgDir, Place, NumReg, DateReg, NumTrb, DateTrb, DateRec, SprPay, CodePay, SprRec, CodeRec, SumPrc)"
              " SELECT 900000+g, 900000+g, 0, 'СТАТ', 'С'||g, DATE '2025-04-01' + (g % 91), g::text, DATE '2025-04-01' + (g % 91),"
              " DATE '2025-04-01' + (g % 91), 1, (SELECT min(code) FROM Firm) + (g % 50), 1, 1, 1310 + (g % 7) FROM generate_series(1, %1) g;"
              "INSERT INTO listblc (keyBlc, KeyBill, CodeType, SumAll, SumBase, SumTax)"
              " SELECT 1800000+2*g, 900000+g, 381, 1200, 1000, 200 FROM generate_series(1, %1) g"
              " UNION ALL SELECT 1800001+2*g, 900000+g, 382, 110 + (g % 7), 100 + (g % 7), 10 FROM generate_series(1, %1) g;"
              "INSERT INTO listnom (keylsn, KeyBill, keyBlc, CodeNom, Quantity, Cost, SumAll)"
              " SELECT 1800000+2*g, 900000+g, 1800000+2*g, NULL::int, 2, 600, 1200 FROM generate_series(1, %1) g"
              " UNION ALL SELECT 1800001+2*g, 900000+g, 1800001+2*g, NULL, 1, 110 + (g % 7), 110 + (g % 7) FROM generate_series(1, %1) g;"
              "INSERT INTO listtax (keylst, keybill, keyblc, operation, argument, sumall)"
              " SELECT 1800000+2*g, 900000+g, 1800000+2*g, '%', 20, 200 FROM generate_series(1, %1) g"
              " UNION ALL SELECT 1800001+2*g, 900000+g, 1800001+2*g, '%', 10, 10 FROM generate_series(1, %1) g;"
              "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay)"
              " SELECT 900000+g, 900000+g, 990001, DATE '2025-04-05' + (g % 85), 655 FROM generate_series(1, %1) g;"
              "ANALYZE bill; ANALYZE listblc; ANALYZE listnom; ANALYZE listtax; ANALYZE listpay;")
              .arg(Count));
}

// The balances per payer of the invoices' 20% part in one statement.
const char* kBareVat =
    "WITH t AS (SELECT Blc.KeyBill, SUM(CASE WHEN Blc.SumTax<>0 AND t.SumAll<>Blc.SumTax THEN Blc.SumAll*t.SumAll/Blc.SumTax ELSE Blc.SumAll END) BlcSum"
    "  FROM listblc Blc LEFT JOIN listtax t ON t.keyblc=Blc.keyBlc"
    "  WHERE COALESCE(CASE WHEN t.operation='%' THEN t.argument ELSE 0 END,0)=20 GROUP BY Blc.KeyBill),"
    " i AS (SELECT Bil.KeyBill, Bil.SprPay, Bil.CodePay,"
    "  CASE WHEN Bil.DateReg<'2025-04-01' THEN Bil.SumPrc END DbBeg, CASE WHEN Bil.DateReg>='2025-04-01' THEN Bil.SumPrc END DbOb,"
    "  (SELECT SUM(l.SumPay) FROM listpay l WHERE l.KeyBill=Bil.KeyBill AND l.DatePay<'2025-04-01') CrBeg,"
    "  (SELECT SUM(l.SumPay) FROM listpay l WHERE l.KeyBill=Bil.KeyBill AND l.DatePay>='2025-04-01' AND l.DatePay<'2025-07-01') CrOb"
    "  FROM bill Bil WHERE Bil.FlgDir=0 AND Bil.DateReg<'2025-07-01'),"
    " k AS (SELECT i.*, t.BlcSum/NULLIF(COALESCE(DbBeg,0)+COALESCE(DbOb,0),0) f FROM i JOIN t ON t.KeyBill=i.KeyBill)"
    " SELECT Cor.Shifr, Cor.Name, SUM((COALESCE(DbBeg,0)-COALESCE(CrBeg,0))*f), SUM(DbOb*f), SUM(CrOb*f),"
    "  SUM((COALESCE(DbBeg,0)+COALESCE(DbOb,0)-COALESCE(CrBeg,0)-COALESCE(CrOb,0))*f)"
    " FROM k LEFT JOIN AllRef Cor ON Cor.CodeSpr=k.SprPay AND Cor.Code=k.CodePay"
    " GROUP BY k.SprPay, k.CodePay, Cor.Shifr, Cor.Name HAVING COALESCE(SUM(DbOb),0)<>0 OR COALESCE(SUM(CrOb),0)<>0"
    " ORDER BY Cor.Name";

// The register's rows of the quarter in one statement: headings, lines, block totals and the
// grand total in reading order, straight from the invoice tables.
const char* kBareRegister =
    "WITH inv AS (SELECT Bil.KeyBill, Bil.DateRec, RIGHT('          '||RTRIM(Bil.NumTrb),10) NumTrb, Bil.SprPay, Bil.CodePay,"
    "  row_number() OVER (ORDER BY Bil.DateRec NULLS FIRST, RIGHT('          '||RTRIM(Bil.NumTrb),10) NULLS FIRST, Bil.KeyBill) io"
    "  FROM bill Bil WHERE Bil.FlgDir=0 AND Bil.DateReg>='2025-04-01' AND Bil.DateReg<'2025-07-01'),"
    " blc AS (SELECT i.io, l.KeyBlc, l.SumBase, row_number() OVER (PARTITION BY i.io ORDER BY l.KeyBlc) bo FROM inv i JOIN listblc l ON l.KeyBill=i.KeyBill),"
    " rows AS (SELECT 0 g, i.io, 0::bigint bo, 0 k, 0::bigint lo, '№ '||LTRIM(i.NumTrb) NumTrb, to_char(i.DateRec,'DD.MM.YY')||' '||a.Name Name,"
    "  NULL::numeric Cost, NULL::double precision Quantity, NULL::numeric SumBase FROM inv i LEFT JOIN AllRef a ON a.CodeSpr=i.SprPay AND a.Code=i.CodePay"
    "  UNION ALL SELECT 0, b.io, b.bo, 1, l.keylsn, n.Shifr, n.Name, l.Cost, l.Quantity, l.SumAll FROM blc b JOIN listnom l ON l.keyBlc=b.KeyBlc"
    "  LEFT JOIN Nomenclature n ON n.KeyNom=l.CodeNom"
    "  UNION ALL SELECT 0, b.io, b.bo, 2, 0, NULL, 'Всего:', NULL, NULL, b.SumBase FROM blc b"
    "  UNION ALL SELECT 1, 0, 0, 0, 0, NULL, 'И Т О Г О:', NULL, NULL, (SELECT SUM(SumBase) FROM blc))"
    " SELECT NumTrb, Name, Cost, Quantity, SumBase FROM rows ORDER BY g, io, bo, k, lo";

}  // namespace

int main(int argc, char** argv) {
  const amb::bench::TBenchStart start{.Prepare = [](amb::pg::PgConnection& Admin) { AddQuarter(Admin, amb::bench::ScaledCount(20000)); }};
  return amb::bench::RunDatabaseBenchmark(argc, argv, start, [&](TAmbDatabase* db) {
    amb::bench::TInvoiceBenchArm arm(db);
    // Moves on by up to 40 rows from where the data set stands and stops early when the list is
    // shorter.
    const auto firstScreen = [](TDataSet* Ds) {
      for (int i = 0; i < 40 && !Ds->Eof(); ++i) Ds->Next();
    };
    // Reads no more rows than firstScreen does, so both sides fetch alike. The limit does not
    // spare the server much: kBareVat groups and sorts and kBareRegister sorts its whole union, so
    // the full result has to be worked out before the first row arrives.
    const auto bare = [&](const char* Sql) {
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      q.SQL().SetText(QString::fromUtf8(Sql));
      q.Open();
      for (int i = 0; i < 40 && !q.Eof(); ++i) q.Next();
    };

    TGridSONds vat;
    // kBareVat holds the same quarter as fixed dates, with 2025-07-01 as its excluded end, so the
    // two have to be changed together.
    vat.FltDateReg->SetMinValue(TDateTime::EncodeDate(2025, 4, 1).Value());
    vat.FltDateReg->SetMaxValue(TDateTime::EncodeDate(2025, 6, 30).Value());
    // Equal bounds pick out the single rate that kBareVat tests with =20. There an invoice counts
    // by the share of its 20% block: for g = 3 that is 1200 of 1313, so the payment of 655 enters
    // the turnover as about 598.63.
    vat.FltTaxRate->SetMinValue(20);
    vat.FltTaxRate->SetMaxValue(20);
    // The bounds are switched on as well as given values, since the comparison holds only if the
    // window filters by the rate.
    vat.FltTaxRate->SetMinOn(true);
    vat.FltTaxRate->SetMaxOn(true);
    vat.ShowPlain();
    // Opened once before measuring, for the number of payers printed below, which leaves out one
    // row of the list.
    vat.Reopen();
    std::printf("separate VAT accounting of the second quarter of 2025 at 20%% (%d payers)\n", vat.GetRecordCount() - 1);
    amb::bench::Judge(
        QStringLiteral("invoice: separate VAT accounting of a quarter at 20%, the calculation, the list and its first screen"),
        amb::bench::kReportGoal,
        [&] {
          // The reopening is measured together with the reading, so the calculation counts in the
          // time and not just the 40 rows.
          vat.Reopen();
          firstScreen(vat.GetDataSet());
        },
        [&] { bare(kBareVat); }, 5, [&] { db->FinishPending(); });
    // The first window is closed before the second is built, so the register is measured without
    // it open.
    vat.close();

    TGridReestr reg;
    // The register covers the same quarter but has no filter by rate, so both blocks of each
    // invoice belong in it, as in kBareRegister.
    reg.FltDateReg->SetMinValue(TDateTime::EncodeDate(2025, 4, 1).Value());
    reg.FltDateReg->SetMaxValue(TDateTime::EncodeDate(2025, 6, 30).Value());
    reg.ShowPlain();
    reg.Reopen();
    // All rows are counted here, not invoices. In kBareRegister one added invoice gives five: its
    // heading, two lines and two block totals; 20,000 invoices make 100,000 rows, and the grand
    // total adds one more.
    std::printf("register of the second quarter of 2025 (%d rows)\n", reg.GetRecordCount());
    amb::bench::Judge(
        QStringLiteral("invoice: register of a quarter, headings, lines and block totals in reading order, first screen"),
        amb::bench::kReportGoal,
        [&] {
          // Only the first rows are read, but they depend on the order of the whole quarter, so
          // the reopening carries the cost of putting every row in its place.
          reg.Reopen();
          firstScreen(reg.GetDataSet());
        },
        [&] { bare(kBareRegister); }, 5, [&] { db->FinishPending(); });
    reg.close();
    // Comes last, after both windows have been closed.
    FreeSettingsStore();
  });
}
