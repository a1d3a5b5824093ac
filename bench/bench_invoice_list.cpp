// The invoice list "Счета" on the office data set (a year of outgoing and incoming invoices, with
// blocks, taxes, entries and allocations of 150,000 payments): the time from opening the window
// on one month until its first screen is painted (the work table built, the list opened, the
// totals read and the table dropped), against one statement giving the same first screen and
// totals with the same rows painted; and a refresh of the open list against the statement.
// The window is painted offscreen.
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbSqlIniFile.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BilCustomSection.h"
#include "Budget.h"
#include "CouSection.h"
#include "CustomArm.h"
#include "FltNumeric.h"
#include "GridBilInv.h"
#include "InvoiceArm.h"
#include "PgConnection.h"
#include "ProgramBench.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "ProgramsStyle.h"
#include "SqlUtils.h"
#include "Verdict.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kScreenRows = 100;  // what the list fetches first

void SetMonth(TGridBilInv* List) {
  List->FltDateReg->SetMinValue(TDateTime::EncodeDate(2025, 6, 1).Value());
  List->FltDateReg->SetMaxValue(TDateTime::EncodeDate(2025, 6, 30).Value());
  List->FltDateReg->SetMinOn(true);
  List->FltDateReg->SetMaxOn(true);
  List->FltDateReg->SetIsOn(true);
}

// The first screen of a list or of its bare statement, a line a row: the key, the sums and the
// accounts a clerk reads.
QStringList ScreenRows(TDataSet* Ds) {
  QStringList rows;
  Ds->First();
  for (int i = 0; i < kScreenRows && !Ds->Eof(); ++i, Ds->Next()) {
    QStringList row;
    for (const char* f : {"KeyBill", "NumReg", "CorName", "SumPrc", "SumPay", "SumRest", "SumStr", "SumTax", "Deb", "Cre", "NoticeExist", "BilStr"})
      row << Ds->FieldByName(QString::fromLatin1(f))->AsString();
    rows << row.join(QLatin1Char('|'));
  }
  return rows;
}

// The window opened on one month until its first screen is painted (the work table built, the
// list opened, the totals read and the table dropped).
std::unique_ptr<TGridBilInv> OpenList(int& Painted) {
  QElapsedTimer t;
  t.start();
  auto list = std::make_unique<TGridBilInv>();
  list->NonModal = true;
  list->AskFilter = false;
  list->KeepAskFilter = false;
  list->resize(1200, 800);
  SetMonth(list.get());
  Painted = 0;
  list->Grid->OnDrawColumnCell = [&Painted](TAmbDBGrid*, QPainter*, const QRect&, TColumn*, TGridDrawState) { ++Painted; };
  list->Execute();
  while (Painted == 0 && t.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return list;
}

// The list's rows written plainly in one statement: its columns with the same sums (a reversed
// group's invoices pay nothing and keep no rest, an unreversed invoice's rest or overpayment),
// its first entry's accounts, notices, its order and its first screen, with the month's count
// and totals beside each row. Where and Order are the list's own filter and order.
QString BareSql(TGridBilInv* List, const QString& Where, const QString& Order, bool Packet) {
  TBilCustomSection* section = BilSection();
  const QString tax = List->HasTaxPay ? QStringLiteral("COALESCE(Bil.TaxPaySum,0)") : QStringLiteral("0");
  QStringList in = {
      QStringLiteral("Bil.KeyBill, Bil.FlgDir, Bil.DateReg, ") + SqlRightAlignExpr(QStringLiteral("Bil.NumReg"), 30) +
          QStringLiteral(" NumReg, Bil.DateTrb, ") + SqlRightAlignExpr(QStringLiteral("Bil.NumTrb"), 30) + QStringLiteral(" NumTrb, Bil.DateRec, ") +
          SqlRightAlignExpr(QStringLiteral("Bil.NumRec"), 30) + QStringLiteral(" NumRec"),
      section->HasCorNames()
          ? QStringLiteral("CASE WHEN Bil.FlgDir=0 AND COALESCE(Bil.CorPayName,'')<>'' THEN Bil.CorPayName ELSE"
                           " (SELECT CorX.Name FROM AllRef CorX WHERE CorX.CodeSpr=CASE Bil.FlgDir WHEN 1 THEN Bil.SprRec ELSE Bil.SprPay END"
                           " AND CorX.Code=CASE Bil.FlgDir WHEN 1 THEN Bil.CodeRec ELSE Bil.CodePay END LIMIT 1) END CorName")
          : QStringLiteral("(SELECT CorX.Name FROM AllRef CorX WHERE CorX.CodeSpr=CASE Bil.FlgDir WHEN 1 THEN Bil.SprRec ELSE Bil.SprPay END"
                           " AND CorX.Code=CASE Bil.FlgDir WHEN 1 THEN Bil.CodeRec ELSE Bil.CodePay END LIMIT 1) CorName"),
      QStringLiteral("Bil.CodePay, Bil.SprPay, Bil.CodeRec, Bil.SprRec, Typ.Name TypeName, COALESCE(Bil.SumPrc,0) SumPrc,"
                     " COALESCE(Bil.SumPay,0) Pay0, COALESCE(Bil.SumStr,0) Str0, Bil.keygroup Kg0, ") +
          tax + QStringLiteral(" TaxPaySum, Bil.SumPrc SumPrcOrig, Bil.SumPay SumPayOrig, Bil.SumStr SumStrOrig, Bil.Place, Bil.Comm,"
                               " Bil.PMonth, Bil.PYear, ") +
          SqlRightAlignExpr(QStringLiteral("Bil.NumDem"), 30) + QStringLiteral(" NumDem, Bil.DateDem"),
      List->HasBillFix ? QStringLiteral("FixSrc.SrcBill FixSrc, FixStr.StrBill FixStr") : QStringLiteral("0 FixSrc, 0 FixStr"),
      QStringLiteral("Bil.Reg, ") + (section->HasCodVidOper() ? QStringLiteral("Bil.CodVidOper") : QStringLiteral("'01'::varchar")) +
          QStringLiteral(" CodVidOper, Bil.BClasCode, Bil.SrcFin, BilStr.KeyBill BilStr") +
          (section->HasPltNumDate() ? QStringLiteral(", Bil.PltNum, Bil.PltDate") : QString()) + (Packet ? QStringLiteral(", Bil.Packet") : QString()),
      QStringLiteral("(SELECT SUM(Lst.SumAll) FROM listtax Lst WHERE Lst.KeyBill=Bil.KeyBill) SumTax"),
      QStringLiteral("COALESCE((SELECT MIN(Buh.KeyProv) FROM BUHPROV Buh WHERE Buh.Doc_Id=Bil.KeyBill AND Buh.Table_Id='bill'),"
                     "(SELECT MIN(Buh.KeyProv) FROM listblc Blc JOIN BUHPROV Buh ON Buh.Doc_Id=Blc.keyBlc AND Buh.Table_Id='listblc'"
                     " WHERE Blc.KeyBill=Bil.KeyBill),"
                     "(SELECT MIN(Buh.KeyProv) FROM listtax Lst JOIN BUHPROV Buh ON Buh.Doc_Id=Lst.keylst AND Buh.Table_Id='listtax'"
                     " WHERE Lst.keybill=Bil.KeyBill)) BuhCode"),
      QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM AmbNotice Doc WHERE Doc.Doc_Id=Bil.KeyBill AND Doc.Table_Id='bill') THEN '*' END NoticeExist")};
  QString from = QStringLiteral(" FROM bill Bil LEFT OUTER JOIN Reference Typ ON Typ.Code = Bil.CodeType"
                                " LEFT OUTER JOIN bill BilStr ON BilStr.keygroup=Bil.KeyBill AND BilStr.keygroup<>Bil.KeyBill");
  if (List->HasBillFix)
    from += QStringLiteral(" LEFT OUTER JOIN AmbBillFix FixSrc ON FixSrc.SrcBill=Bil.KeyBill LEFT OUTER JOIN AmbBillFix FixStr ON FixStr.StrBill=Bil.KeyBill");
  const QString rev = QStringLiteral("ROUND(ABS(b.Str0),2)>0.009");
  const QString str1 = QStringLiteral("CASE WHEN ") + rev + QStringLiteral(" THEN b.Str0*(COALESCE(b.Kg0,0)/b.KeyBill) ELSE b.Str0 END");
  const QString pay1 = QStringLiteral("CASE WHEN ") + rev + QStringLiteral(" THEN 0 ELSE b.Pay0 END");
  const QString kg1 = QStringLiteral("CASE WHEN COALESCE(b.Kg0,0)=0 THEN b.KeyBill ELSE b.Kg0 END");
  const QString unrev = QStringLiteral("ROUND(ABS(") + str1 + QStringLiteral("),2)<0.01 AND b.KeyBill=") + kg1;
  const QString sums = QStringLiteral(", ") + str1 + QStringLiteral(" SumStr, CASE WHEN ") + unrev + QStringLiteral(" AND ABS(b.SumPrc)>ABS(") + pay1 +
                       QStringLiteral(") THEN b.SumPrc-") + pay1 + QStringLiteral(" ELSE 0 END SumRest, CASE WHEN ") + unrev +
                       QStringLiteral(" AND ABS(b.SumPrc)<ABS(") + pay1 + QStringLiteral(") THEN b.SumPrc ELSE ") + pay1 + QStringLiteral(" END SumPay");
  QString out = QStringLiteral(
      "Bil.KeyBill, Bil.FlgDir, CASE Bil.FlgDir WHEN 1 THEN 'Вход' ELSE 'Исх.' END FlgDirName, Bil.DateReg, Bil.NumReg, Bil.DateTrb, Bil.NumTrb,"
      " Bil.DateRec, Bil.NumRec, Bil.CorName, Bil.CodePay, Bil.SprPay, Bil.CodeRec, Bil.SprRec, Bil.SumTax, Bil.Comm, Bil.PMonth, Bil.PYear,"
      " Bil.Place, Bil.SumPrc, Bil.SumPay, Bil.SumRest, Bil.TaxPaySum, Bil.SumStr, Bil.NumDem, Bil.DateDem, Bil.FixSrc, Bil.FixStr, Bil.BilStr,"
      " Bil.SumPrcOrig, Bil.SumPayOrig, Bil.SumStrOrig, Bil.TypeName, Bil.BClasCode, Bil.SrcFin");
  if (Packet) out += QStringLiteral(", Bil.Packet");
  out += QStringLiteral(", Bil.Deb, Bil.Cre, Bil.Reg, Bil.NoticeExist, Bil.CodVidOper");
  if (section->HasPltNumDate()) out += QStringLiteral(", Bil.PltNum, Bil.PltDate");
  return QStringLiteral("WITH b AS MATERIALIZED (SELECT ") + in.join(QStringLiteral(", ")) + from + QLatin1Char(' ') + Where +
         QStringLiteral("), r AS (SELECT b.*") + sums + QStringLiteral(", Buh.Deb, Buh.Cre FROM b LEFT OUTER JOIN BUHPROV Buh ON Buh.KeyProv=b.BuhCode)"
                                                 " SELECT ") +
         out + QStringLiteral(", COUNT(*) OVER () Cnt, SUM(Bil.SumPrc) OVER () TotPrc, SUM(Bil.SumPay) OVER () TotPay, SUM(Bil.SumStr) OVER () TotStr,"
                              " SUM(Bil.SumRest) OVER () TotRest, SUM(Bil.SumTax) OVER () TotTax FROM r Bil ") +
         Order + QStringLiteral(" LIMIT ") + QString::number(kScreenRows);
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark<QApplication>(argc, argv, [&] {
    amb::bench::UseProgramsStyle();
    amb::bench::TBenchCluster cluster;
    const QString conninfo = cluster.ConnInfo();
    TAmbDatabase* db = amb::bench::OpenCurrentDatabase(conninfo);
    amb::bench::TCentreArm arm(1);
    auto* bil = static_cast<TInvoiceSection*>(arm.AddSection(ArmSectionClass<TInvoiceSection>(), QStringLiteral("Bil")));
    bil->SetDatabase(db);
    bil->PlaceBill = QStringLiteral("P1");

    // The list's own filter and order, and its first screen, for the bare statement.
    int painted = 0;
    QString where, order;
    int count = 0, rows = 0;
    Currency prc, rest;
    {
      std::unique_ptr<TGridBilInv> list = OpenList(painted);
      list->GetWhereClause(where);
      list->GetOrderByClause(order);
      count = list->TotalCount;
      rows = list->GetDataSet()->RowCount();
      prc = list->TotalSumPrc;
      rest = list->TotalSumRest;
      std::printf("invoice list of one month: %d invoices, client holds %d rows; totals %s / rest %s\n", count, rows,
                  qPrintable(prc.ToString(2)), qPrintable(rest.ToString(2)));
      std::printf("  %s %s\n", qPrintable(where), qPrintable(order));
    }
    amb::pg::PgConnection admin(conninfo);
    const bool packet = !admin.Rows(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_name='bill' AND column_name='packet'")).empty();
    QString bareSql;
    QStringList listRows;
    {
      std::unique_ptr<TGridBilInv> list = OpenList(painted);
      bareSql = BareSql(list.get(), where, order, packet);
      listRows = ScreenRows(list->GetDataSet());
    }
    const auto bare = [&] {
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      q.SQL().SetText(bareSql);
      q.Open();
      QStringList screen = ScreenRows(&q);
      q.Close();
      return screen;
    };
    const QStringList bareRows = bare();
    if (bareRows != listRows)
      throw std::runtime_error(QStringLiteral("the bare statement's first screen differs from the list's (%1 rows against %2): %3 / %4")
                                   .arg(bareRows.size())
                                   .arg(listRows.size())
                                   .arg(bareRows.value(0), listRows.value(0))
                                   .toStdString());
    // Painting the same rows: the grid of a list already open over them painted once more.
    int shownPainted = 0;
    std::unique_ptr<TGridBilInv> shown = OpenList(shownPainted);
    const auto paint = [&] {
      const int before = shownPainted;
      shown->Grid->viewport()->repaint();
      if (shownPainted == before) throw std::runtime_error("the grid painted nothing");
    };
    std::vector<double> paints;
    for (int i = 0; i < 5; ++i) paints.push_back(amb::bench::Ms(paint));
    std::printf("  painting the first screen: %.1f ms\n", amb::bench::Median(paints));
    std::unique_ptr<TGridBilInv> list;
    amb::bench::Judge(
        QStringLiteral("invoice: invoice list, first screen of a month"), amb::bench::kListGoal, [&] { list = OpenList(painted); },
        [&] {
          bare();
          paint();
        },
        5,
        [&] {
          list.reset();
          db->FinishPending();
        });
    shown.reset();
    list = OpenList(painted);
    amb::bench::Judge(QStringLiteral("invoice: invoice list, refresh of the open list"), amb::bench::kListGoal, [&] { list->Reopen(); }, [&] { bare(); });
    list.reset();
    FreeSettingsStore();
  });
}
