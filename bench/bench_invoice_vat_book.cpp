// The sales book of a quarter on the office data set with 20,000 more outgoing invoices in the
// second quarter of 2025 (two blocks each, at 20% and at 10%, half of each paid): the window's
// build (the VAT split into #B1, the book table, its first screen and its totals) against one
// statement that splits the same invoices by rate with their latest payments and the totals,
// and the tax-office file of the book against the totals and the grouped statement it reads.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "InvoiceBenchArm.h"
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
#include "TextCodec.h"
#include "VatBookTable.h"
#include "Verdict.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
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

// The book written plainly in one statement: each invoice of the quarter (the corrected ones
// and their stornos left out) with its lines split by rate (a tax close to a rate's share of the
// base takes that rate, else the size of the tax picks one), its latest allocation, the
// correspondent's name, INN and KPP, in the book's order of date, right-aligned number and
// allocation, with the book's totals beside every row.
const char* kBareBook =
    "WITH b AS (SELECT Bil.KeyBill, Bil.DateReg, RIGHT('          '||RTRIM(Bil.NumReg::text),10) NumReg, ROUND(Bil.SumPrc,2) SumAll,"
    "  Bil.SprPay, Bil.CodePay FROM bill Bil WHERE Bil.FlgDir=0 AND Bil.DateReg>='2025-04-01' AND Bil.DateReg<='2025-06-30'"
    "  AND Bil.KeyBill NOT IN (SELECT f.StrBill FROM AmbBillFix f WHERE f.StrBill IS NOT NULL"
    "  UNION ALL SELECT f.DstBill FROM AmbBillFix f WHERE f.DstBill IS NOT NULL)),"
    " t AS (SELECT x.keyblc, COUNT(*) n,"
    "  SUM(CASE WHEN x.operation='%' AND x.argument=18 THEN x.sumall END) s18, SUM(CASE WHEN x.operation='%' AND x.argument=20 THEN x.sumall END) s20,"
    "  SUM(CASE WHEN x.operation='%' AND x.argument=10 THEN x.sumall END) s10,"
    "  SUM(CASE WHEN x.operation='%' AND COALESCE(x.argument,-1) NOT IN (18,20,10) THEN x.sumall END) sp,"
    "  SUM(CASE WHEN x.operation IS DISTINCT FROM '%' THEN x.sumall END) so, COUNT(CASE WHEN x.operation IS DISTINCT FROM '%' THEN 1 END) no"
    "  FROM listtax x JOIN b ON b.KeyBill=x.keybill GROUP BY x.keyblc),"
    " l AS (SELECT l.KeyBill, l.SumBase sb, t.n IS NOT NULL tx, t.s18, t.s20, t.s10, CASE WHEN t.no>0 THEN COALESCE(t.sp,0)+t.so ELSE t.sp END o"
    "  FROM listblc l JOIN b ON b.KeyBill=l.KeyBill LEFT JOIN t ON t.keyblc=l.keyBlc),"
    " k AS MATERIALIZED (SELECT l.*, CASE WHEN o<>0 AND ROUND(ABS(18-q),2)<=0.4 THEN 'c18' WHEN o<>0 AND ROUND(ABS(20-q),2)<=0.4 THEN 'c20'"
    "  WHEN o<>0 AND ROUND(ABS(10-q),2)<=0.4 THEN 'c10' WHEN ABS(o)>0.18*ABS(COALESCE(sb,0)) THEN 's20'"
    "  WHEN ABS(o)>0.10*ABS(COALESCE(sb,0)) THEN 's18' WHEN ABS(o)>0 THEN 's10' END r"
    "  FROM l CROSS JOIN LATERAL (SELECT CASE WHEN sb<>0 THEN ROUND(ROUND(o/sb,4)*100,4) END q) c),"
    " n AS MATERIALIZED (SELECT KeyBill, sb, tx, CASE r WHEN 'c18' THEN o WHEN 's18' THEN COALESCE(s18,0)+o ELSE s18 END::NUMERIC(19,4) n18,"
    "  CASE r WHEN 'c20' THEN o WHEN 's20' THEN COALESCE(s20,0)+o ELSE s20 END::NUMERIC(19,4) n20,"
    "  CASE r WHEN 'c10' THEN o WHEN 's10' THEN COALESCE(s10,0)+o ELSE s10 END::NUMERIC(19,4) n10 FROM k),"
    " s AS (SELECT KeyBill, SUM(n18) n18, SUM(n20) n20, SUM(n10) n10,"
    "  SUM(CASE WHEN tx AND COALESCE(n20,0)<>0 THEN sb END::NUMERIC(19,4)) a20,"
    "  SUM(CASE WHEN tx AND COALESCE(n20,0)=0 AND COALESCE(n18,0)<>0 THEN sb END::NUMERIC(19,4)) a18,"
    "  SUM(CASE WHEN tx AND COALESCE(n20,0)=0 AND COALESCE(n18,0)=0 AND COALESCE(n10,0)<>0 THEN sb END::NUMERIC(19,4)) a10,"
    "  SUM(CASE WHEN tx AND COALESCE(n20,0)=0 AND COALESCE(n18,0)=0 AND COALESCE(n10,0)=0 THEN sb END::NUMERIC(19,4)) a0 FROM n GROUP BY KeyBill),"
    // The latest allocation of each invoice (a dated one) and the sum of all of them.
    " p AS (SELECT DISTINCT ON (l.KeyBill) l.KeyBill, l.DatePay, l.KeyLsp, l.KeyPay, SUM(l.SumPay) OVER (PARTITION BY l.KeyBill) SumPay"
    "  FROM listpay l JOIN b ON b.KeyBill=l.KeyBill ORDER BY l.KeyBill, l.DatePay DESC NULLS LAST, l.KeyLsp DESC),"
    " w0 AS (SELECT b.DateReg, b.NumReg, CASE WHEN p.DatePay IS NOT NULL THEN p.KeyLsp END KeyLsp,"
    "  CASE WHEN b.SprPay=1 THEN r.Name ELSE (SELECT a.Name FROM AllRef a WHERE a.CodeSpr=b.SprPay AND a.Code=b.CodePay) END Name, r.Inn,"
    "  CASE WHEN r.Code IS NULL THEN NULL WHEN length(rtrim(COALESCE(r.KPP,'0')))<2 THEN '' ELSE r.KPP END KPP, b.SumAll,"
    "  CASE WHEN s.KeyBill IS NULL THEN 0 ELSE s.a18 END SumAll18, CASE WHEN s.KeyBill IS NULL THEN 0 ELSE s.n18 END NDS18,"
    "  CASE WHEN s.KeyBill IS NULL THEN 0 ELSE s.a10 END SumAll10, CASE WHEN s.KeyBill IS NULL THEN 0 ELSE s.n10 END NDS10, s.a0 SumAll0,"
    "  CASE WHEN s.KeyBill IS NULL THEN 0 ELSE s.a20 END SumAll20, CASE WHEN s.KeyBill IS NULL THEN 0 ELSE s.n20 END NDS20,"
    "  b.SumAll-COALESCE(s.a18,0)-COALESCE(s.n18,0)-COALESCE(s.a10,0)-COALESCE(s.n10,0)-COALESCE(s.a0,0)-COALESCE(s.a20,0)-COALESCE(s.n20,0) SumFree,"
    "  CASE WHEN y.KeyPay IS NOT NULL THEN 'Сторно' END FStr, CASE WHEN b.SumAll-ROUND(p.SumPay,2)<>0 THEN 'Частич.' END FPart,"
    "  LEFT(z.NumRec,10) NumPay, p.DatePay"
    "  FROM b LEFT JOIN s ON s.KeyBill=b.KeyBill LEFT JOIN p ON p.KeyBill=b.KeyBill"
    "  LEFT JOIN pay y ON y.KeyPay=CASE WHEN p.DatePay IS NOT NULL THEN p.KeyPay END AND COALESCE(y.KeyGroup,0)<>0"
    "   AND y.KeyGroup IS DISTINCT FROM y.KeyPay AND COALESCE(y.FlgSts,0)=1"
    "  LEFT JOIN pay z ON z.KeyPay=CASE WHEN p.DatePay IS NOT NULL THEN p.KeyPay END LEFT JOIN Firm r ON b.SprPay=1 AND r.Code=b.CodePay),"
    // The book keeps its money in kopecks, each column rounded as it is stored.
    " w AS MATERIALIZED (SELECT DateReg, NumReg, KeyLsp, Name, Inn, KPP, SumAll::NUMERIC(19,2) SumAll,"
    "  SumAll18::NUMERIC(19,2) SumAll18, NDS18::NUMERIC(19,2) NDS18, SumAll10::NUMERIC(19,2) SumAll10, NDS10::NUMERIC(19,2) NDS10,"
    "  SumAll0::NUMERIC(19,2) SumAll0, SumAll20::NUMERIC(19,2) SumAll20, NDS20::NUMERIC(19,2) NDS20, SumFree::NUMERIC(19,2) SumFree,"
    "  FStr, FPart, NumPay, DatePay FROM w0)"
    " SELECT w.*, t.* FROM w, (SELECT SUM(SumAll) TSumAll, SUM(SumAll18) TSumAll18, SUM(NDS18) TNDS18, SUM(SumAll10) TSumAll10,"
    "  SUM(NDS10) TNDS10, SUM(SumAll0) TSumAll0, SUM(SumAll20) TSumAll20, SUM(NDS20) TNDS20, SUM(SumFree) TSumFree FROM w) t"
    " ORDER BY DateReg, NumReg, KeyLsp NULLS FIRST";

// The columns of the book a clerk reads, and its totals.
const char* kShown[] = {"DateReg", "NumReg", "Name",     "Inn",  "KPP",   "SumAll",  "SumAll18", "NDS18", "SumAll10", "NDS10",
                        "SumAll0", "SumAll20", "NDS20", "SumFree", "FStr", "FPart", "NumPay", "DatePay"};
const char* kTotals[] = {"SumAll", "SumAll18", "NDS18", "SumAll10", "NDS10", "SumAll0", "SumAll20", "NDS20", "SumFree"};

// Every row of Ds, its shown columns in the order read: the first screen and the split of the
// invoices further down alike.
QStringList ShownRows(TDataSet* Ds) {
  QStringList rows;
  for (Ds->First(); !Ds->Eof(); Ds->Next()) {
    QStringList r;
    for (const char* c : kShown) r << amb::bench::CellText(Ds->FieldByName(QLatin1String(c)));
    rows << r.join(QLatin1Char('|'));
  }
  return rows;
}

// The file's rows grouped by invoice, each as its number and date, in the order written.
QStringList FileRows(const QString& Folder) {
  const QStringList files = QDir(Folder).entryList({QStringLiteral("*.xml"), QStringLiteral("*.XML")}, QDir::Files);
  if (files.size() != 1) throw std::runtime_error("not one file written");
  QFile f(QDir(Folder).filePath(files.first()));
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("the file does not open");
  const QString text = TTextCodec::Win1251().Decode(f.readAll());
  static const QRegularExpression row(QStringLiteral("<КнПродСтр>(.*?)</КнПродСтр>"), QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression no(QStringLiteral("<НомСчФПрод>(.*?)</НомСчФПрод>")), date(QStringLiteral("<ДатаСчФПрод>(.*?)</ДатаСчФПрод>"));
  QStringList rows;
  for (auto it = row.globalMatch(text); it.hasNext();) {
    const QString r = it.next().captured(1);
    rows << no.match(r).captured(1) + QLatin1Char('|') + date.match(r).captured(1);
  }
  return rows;
}

// The book's rows grouped by invoice as the file groups them, in the file's order.
QString BareFileRows(const QString& Book) {
  return QStringLiteral("SELECT NumReg,DateReg,Inn,KPP,SprRec,SUM(SumAll),SUM(SumAll18),SUM(NDS18),SUM(SumAll10),SUM(NDS10),"
                        "SUM(SumAll0),SUM(SumAll20),SUM(NDS20),SUM(SumFree) FROM ") +
         Book + QStringLiteral(" GROUP BY DateReg,NumReg,Inn,KPP,SprRec ORDER BY DateReg,NumReg,MIN(Id)");
}

}  // namespace

int main(int argc, char** argv) {
  const amb::bench::TBenchStart start{.Prepare = [](amb::pg::PgConnection& Admin) { AddQuarter(Admin, amb::bench::ScaledCount(20000)); }};
  return amb::bench::RunDatabaseBenchmark(argc, argv, start, [&](TAmbDatabase* db) {
    amb::bench::TInvoiceBenchArm arm(db);
    SetCurrentFirmCode(990001);

    TGridBilBook book;
    book.FltBegPer->SetValue(TDateTime::EncodeDate(2025, 4, 1).Value());
    book.FltEndPer->SetValue(TDateTime::EncodeDate(2025, 6, 1).Value());
    book.ShowPlain();
    book.Reopen();
    const int rows = book.GetRecordCount();
    std::printf("sales book of the second quarter of 2025 (%d rows of the book)\n", rows);
    {
      // The window's rows and totals against the bare statement's, or the ratio means nothing.
      QStringList shown = ShownRows(book.GetDataSet()), hand;
      TAmbQuery t;
      t.SetDatabaseName(db->DatabaseName);
      QStringList sums;
      for (const char* c : kTotals) sums << QStringLiteral("SUM(%1)").arg(QLatin1String(c));
      t.SQL().SetText(QStringLiteral("SELECT ") + sums.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + book.BookTable());
      t.Open();
      QStringList totals;
      for (int i = 0; i < 9; ++i) totals << amb::bench::CellText(t.Fields(i));
      shown << totals.join(QLatin1Char('|'));
      t.Close();
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      q.SQL().SetText(QString::fromUtf8(kBareBook));
      q.Open();
      hand = ShownRows(&q);
      totals.clear();
      q.First();
      for (const char* c : kTotals) totals << amb::bench::CellText(q.FieldByName(QStringLiteral("T") + QLatin1String(c)));
      hand << totals.join(QLatin1Char('|'));
      amb::bench::CheckSameRows(QStringLiteral("sales book"), shown, hand);
    }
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
          q.SQL().SetText(QString::fromUtf8(kBareBook));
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
    {
      // The file's rows against the bare grouped statement's.
      if (!WriteSalesBookXml(book.BookName())) throw std::runtime_error("no file written");
      const QStringList written = FileRows(out.path());
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      q.SQL().SetText(BareFileRows(book.BookTable()));
      q.Open();
      QStringList hand;
      for (q.First(); !q.Eof(); q.Next())
        hand << q.FieldByName(QStringLiteral("NumReg"))->AsString().trimmed() + QLatin1Char('|') +
                    q.FieldByName(QStringLiteral("DateReg"))->AsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy"));
      amb::bench::CheckSameRows(QStringLiteral("tax-office file"), written, hand);
    }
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
          q.SQL().SetText(BareFileRows(book.BookTable()));
          q.Open();
          while (!q.Eof()) q.Next();
        });
    SetPrompter(previous);
    book.close();
    FreeSettingsStore();
  });
}
