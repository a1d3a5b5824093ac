// The sales book of a quarter on the office data set with 20,000 more outgoing invoices in the
// second quarter of 2025 (two blocks each, at 20% and at 10%, half of each paid): the window's
// build (the VAT split into #B1, the book table, its first screen and its totals) against one
// statement that splits the same invoices by rate with their latest payments and the totals,
// and the tax-office file of the book against the totals and the grouped statement it reads.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BenchCluster.h"
#include "BilCustomSection.h"
#include "BookXml.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "Firm.h"
#include "FltNumeric.h"
#include "GridBilBook.h"
#include "PgConnection.h"
#include "Prompter.h"
#include "VatBookTable.h"
#include "Verdict.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <vector>

namespace {

// Saves every file into one folder without asking; messages are answered OK.
class TBenchPrompter : public TAmbPrompter {
public:
  QString Folder;
  int MessageBox(const QString&, const QString&, int) override { return IDOK; }
  bool SelectFileName(QString& FileName, const QString&, const QString&, const QString&, const QString&, bool) override {
    FileName = QDir(Folder).filePath(QFileInfo(FileName).fileName());
    return true;
  }
  bool ChooseFont(QFont&) override { return false; }
};

// The quarter's invoices, keyed above the office's own.
void AddQuarter(amb::pg::PgConnection& Db, int Count) {
  Db.Exec(QStringLiteral(
              "INSERT INTO Firm (code, shifr, name, del, Inn, KPP) VALUES (990001, 'НДС', 'ООО \"Книга\"', 0, '5900000001', '590001001')"
              " ON CONFLICT DO NOTHING;"
              "INSERT INTO pay (keypay, KeyGroup, FlgDir, FlgSts, NumRec) VALUES (990001, 990001, 0, 0, 'БЕНЧ') ON CONFLICT DO NOTHING;"
              "INSERT INTO bill (keybill, keygroup, FlgDir, Place, NumReg, DateReg, NumTrb, DateTrb, SprPay, CodePay, SprRec, CodeRec, SumPrc)"
              " SELECT 900000+g, 900000+g, 0, 'КНИГА', 'К'||g, DATE '2025-04-01' + (g % 91), g::text, DATE '2025-04-01' + (g % 91),"
              " 1, (SELECT min(code) FROM Firm) + (g % 50), 1, 1, 1200 + 110 + (g % 7) FROM generate_series(1, %1) g;"
              "INSERT INTO listblc (keyBlc, KeyBill, CodeType, SumBase, SumTax)"
              " SELECT 1800000+2*g, 900000+g, 381, 1000, 200 FROM generate_series(1, %1) g"
              " UNION ALL SELECT 1800001+2*g, 900000+g, 382, 100 + (g % 7), 10 FROM generate_series(1, %1) g;"
              "INSERT INTO listtax (keylst, keybill, keyblc, operation, argument, sumall)"
              " SELECT 1800000+2*g, 900000+g, 1800000+2*g, '%', 20, 200 FROM generate_series(1, %1) g"
              " UNION ALL SELECT 1800001+2*g, 900000+g, 1800001+2*g, CASE WHEN g % 3 = 0 THEN '+' ELSE '%' END, 10, 10"
              " FROM generate_series(1, %1) g;"
              "INSERT INTO listpay (keylsp, KeyBill, KeyPay, DatePay, SumPay)"
              " SELECT 900000+g, 900000+g, 990001, DATE '2025-04-05' + (g % 85), 655 FROM generate_series(1, %1) g;"
              "ANALYZE bill; ANALYZE listblc; ANALYZE listtax; ANALYZE listpay;")
              .arg(Count));
}

// The same invoices split by rate in one statement: the rows of the book with their payment
// columns and the book's totals, first screen.
const char* kBareSplit =
    "WITH b AS (SELECT KeyBill, DateReg, NumReg, SumPrc, SprPay, CodePay FROM bill Bil"
    "  WHERE Bil.FlgDir=0 AND Bil.DateReg>='2025-04-01' AND Bil.DateReg<='2025-06-30'),"
    " l AS (SELECT x.KeyBill, x.keyBlc, x.SumBase,"
    "  SUM(CASE WHEN t.operation='%' AND t.argument=20 THEN t.sumall END) s20,"
    "  SUM(CASE WHEN t.operation='%' AND t.argument=18 THEN t.sumall END) s18,"
    "  SUM(CASE WHEN t.operation='%' AND t.argument=10 OR t.operation<>'%' THEN t.sumall END) s10"
    "  FROM listblc x JOIN b ON b.KeyBill=x.KeyBill LEFT JOIN listtax t ON t.keyblc=x.keyBlc GROUP BY x.KeyBill, x.keyBlc, x.SumBase),"
    " s AS (SELECT KeyBill, SUM(CASE WHEN s20<>0 THEN SumBase END) a20, SUM(s20) n20, SUM(CASE WHEN COALESCE(s20,0)=0 AND s18<>0 THEN SumBase END) a18,"
    "  SUM(s18) n18, SUM(CASE WHEN COALESCE(s20,0)=0 AND COALESCE(s18,0)=0 AND s10<>0 THEN SumBase END) a10, SUM(s10) n10 FROM l GROUP BY KeyBill),"
    // The latest allocation of each invoice (its date and payment) and the sum of all of them,
    // for the columns of payment, storno and part payment the book shows.
    " p AS (SELECT DISTINCT ON (l.KeyBill) l.KeyBill, l.DatePay, l.KeyPay, SUM(l.SumPay) OVER (PARTITION BY l.KeyBill) SumPay"
    "  FROM listpay l JOIN b ON b.KeyBill=l.KeyBill ORDER BY l.KeyBill, l.DatePay DESC NULLS LAST, l.KeyLsp DESC)"
    " SELECT b.*, s.*, r.Name, r.Inn, r.KPP, p.DatePay, LEFT(y.NumRec,10),"
    "  CASE WHEN COALESCE(y.KeyGroup,0)<>0 AND y.KeyGroup IS DISTINCT FROM y.KeyPay AND COALESCE(y.FlgSts,0)=1 THEN 'Сторно' END,"
    "  CASE WHEN ROUND(b.SumPrc,2)-ROUND(p.SumPay,2)<>0 THEN 'Частич.' END,"
    "  SUM(b.SumPrc) OVER (), SUM(s.a20) OVER (), SUM(s.n20) OVER (), SUM(s.a18) OVER (), SUM(s.n18) OVER (), SUM(s.a10) OVER (), SUM(s.n10) OVER ()"
    " FROM b LEFT JOIN s ON s.KeyBill=b.KeyBill LEFT JOIN p ON p.KeyBill=b.KeyBill LEFT JOIN pay y ON y.KeyPay=p.KeyPay"
    " LEFT JOIN Firm r ON r.Code=b.CodePay ORDER BY b.DateReg, b.NumReg";

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int rc = 0;
  try {
    amb::bench::TBenchCluster cluster;
    const int count = 20000 / int(amb::bench::OfficeScaleFromEnvironment());
    {
      amb::pg::PgConnection admin(cluster.ConnInfo());
      AddQuarter(admin, count < 1 ? 1 : count);
    }
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(cluster.ConnInfo());
    if (!OpenSettingsStore()) throw std::runtime_error("no settings store");
    TCustomArm arm;
    arm.SetAsCurrent();
    static_cast<TCouSection*>(arm.AddSection(ArmSectionClass<TCouSection>(), QStringLiteral("Cou")))->CouNo = 0;
    static_cast<TBilCustomSection*>(arm.AddSection(ArmSectionClass<TBilCustomSection>(), QStringLiteral("Bil")))->SetDatabase(db);
    BilBudgetsInUse = [] { return false; };
    SetCurrentFirmCode(990001);

    TGridBilBook book;
    book.FltBegPer->SetValue(TDateTime::EncodeDate(2025, 4, 1).Value());
    book.FltEndPer->SetValue(TDateTime::EncodeDate(2025, 6, 1).Value());
    book.ShowPlain();
    book.Reopen();
    const int rows = book.GetRecordCount();
    std::printf("sales book of the second quarter of 2025 (%d rows of the book)\n", rows);
    const auto firstScreen = [](TDataSet* Ds) {
      for (int i = 0; i < 40 && !Ds->Eof(); ++i) Ds->Next();
    };
    amb::bench::Judge(
        QStringLiteral("invoice: sales book of a quarter, VAT split, book table, first screen and totals"), amb::bench::kReportGoal,
        [&] {
          book.SetDirection(0);  // the next query splits the quarter again
          book.Reopen();
          firstScreen(book.GetDataSet());
        },
        [&] {
          TAmbQuery q;
          q.SetDatabaseName(db->DatabaseName);
          q.SQL().SetText(QString::fromUtf8(kBareSplit));
          q.Open();
          firstScreen(&q);
        },
        5, [&] { db->FinishPending(); });

    // The steps apart: the split alone, and a reopening that keeps #B1 (the book table, the
    // list and the totals).
    std::vector<double> split, reopen;
    {
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      QString where;
      book.GetWhere(where);
      for (int r = 0; r < 5; ++r) {
        split.push_back(amb::bench::Ms([&] { BuildVatBookTable(&q, where, QStringLiteral("#bench_b1"), true, 0, TDateTime()); }));
        reopen.push_back(amb::bench::Ms([&] { book.Reopen(); }));
      }
    }
    std::printf("  the VAT split alone %.1f ms; a reopening on the built split %.1f ms\n", amb::bench::Median(split),
                amb::bench::Median(reopen));

    QTemporaryDir out;
    TBenchPrompter prompter;
    prompter.Folder = out.path();
    TAmbPrompter* previous = SetPrompter(&prompter);
    BookXmlHooks::AskDate = [](TDateTime&) { return true; };
    BookXmlHooks::TaxOfficeCode = [] { return QStringLiteral("5900"); };
    amb::bench::Judge(
        QStringLiteral("invoice: tax-office file of the quarter's sales book"), amb::bench::kReportGoal,
        [&] {
          if (!WriteSalesBookXml(book.BookName())) throw std::runtime_error("no file written");
        },
        [&] {
          // The file's totals and then its rows, as the file holds both.
          TAmbQuery t;
          t.SetDatabaseName(db->DatabaseName);
          t.SQL().SetText(QStringLiteral("SELECT SUM(SumAll18),SUM(SumAll10),SUM(SumAll0),SUM(NDS18),SUM(NDS10),SUM(SumFree) FROM ") + book.BookTable());
          t.Open();
          t.Close();
          TAmbQuery q;
          q.SetDatabaseName(db->DatabaseName);
          q.SQL().SetText(QStringLiteral("SELECT NumReg,DateReg,Inn,KPP,SprRec,SUM(SumAll),SUM(SumAll18),SUM(NDS18),SUM(SumAll10),SUM(NDS10),"
                                         "SUM(SumAll0),SUM(SumAll20),SUM(NDS20),SUM(SumFree) FROM ") +
                          book.BookTable() + QStringLiteral(" GROUP BY NumReg,DateReg,Inn,KPP,SprRec ORDER BY DateReg,NumReg"));
          q.Open();
          while (!q.Eof()) q.Next();
        });
    SetPrompter(previous);
    book.close();
    FreeSettingsStore();
    rc = amb::bench::VerdictExitCode();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  return rc;
}
