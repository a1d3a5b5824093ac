// The settlement centre's automatic distribution of 1 000 statement lines of the office: the
// proposal in one query and the write of a part per line under the lines' locks, each against the
// bare SQL that gives the same proposal rows or writes the same parts, log rows and line sums.
// Both sides' rows are compared before anything is timed.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AutoPay.h"
#include "ProgramBench.h"
#include "BenchMain.h"
#include "Currency.h"
#include "DataSet.h"
#include "FormClrPay.h"
#include "SqlUtils.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// Every column of every row, in the order given.
QStringList AllRows(TAmbQuery* Q) {
  QStringList rows;
  for (Q->First(); !Q->Eof(); Q->Next()) {
    QStringList r;
    for (int i = 0; i < Q->FieldCount(); ++i) r << amb::bench::CellText(Q->Fields(i));
    rows << r.join(QLatin1Char('|'));
  }
  return rows;
}

QStringList RowsOf(TAmbQuery* Q, const QStringList& Sql) {
  RunQueryLines(Q, true, Sql);
  const QStringList rows = AllRows(Q);
  Q->Close();
  return rows;
}

// The proposal written plainly: the lines with their remainder, the history rows of the
// agreements of the same payer and account, counted per line, and of the line's one agreement the
// row whose list sum is the remainder (for a line without a region) or else the latest signed.
QString BareProposalSql(const QString& Values, const QString& In) {
  return QStringLiteral(
             "WITH b AS (SELECT d.code, v.r, CASE WHEN d.IsDeb=1 THEN COALESCE(d.SumDeb,0) ELSE COALESCE(d.SumCre,0) END AS bnk,"
             " COALESCE(d.C_INN,'') AS inn, COALESCE(d.C_Account,'') AS acc, d.C_NAME, d.NumDoc, d.DateReg"
             " FROM (VALUES ") +
         Values + QStringLiteral(") v(code, r) JOIN BANKDORDER d ON d.code=v.code AND d.code IN (") + In +
         QStringLiteral(
             ")),"
             " bd AS (SELECT b.*, b.bnk-COALESCE(p.s,0) AS doc FROM b LEFT JOIN (SELECT BnkCode, SUM(SumAll) AS s FROM ClrPay"
             " WHERE BnkCode IN (") +
         In +
         QStringLiteral(
             ") AND COALESCE(Del,0)=0 GROUP BY BnkCode) p ON p.BnkCode=b.code),"
             " h AS (SELECT bd.code, bd.r, bd.doc, g.AgrCode, g.RegionCode, g.HstCode, g.SqnLstSum, g.SgnDate, g.Name FROM bd"
             " JOIN ClrAgrHst g ON COALESCE(g.INN,'')=bd.inn AND COALESCE(g.Account,'')=bd.acc),"
             " c AS (SELECT code, count(DISTINCT AgrCode) AS n, count(DISTINCT RegionCode) AS nr,"
             " CASE WHEN count(DISTINCT AgrCode)=1 THEN min(AgrCode) WHEN count(DISTINCT RegionCode)=1 THEN max(AgrCode) END AS agr"
             " FROM h GROUP BY code),"
             " k AS (SELECT DISTINCT ON (h.code) h.*, COALESCE(h.r=0 AND c.n=1 AND h.SqnLstSum=h.doc, false) AS hit"
             " FROM h JOIN c ON c.code=h.code AND c.agr=h.AgrCode"
             " ORDER BY h.code, hit DESC, CASE WHEN COALESCE(h.r=0 AND c.n=1 AND h.SqnLstSum=h.doc, false) THEN h.HstCode END DESC,"
             " h.SgnDate DESC NULLS LAST, h.HstCode DESC)"
             " SELECT bd.code, bd.r, bd.bnk, bd.doc, CASE WHEN x.res IN (0,1,2,4) THEN 0 ELSE bd.doc END, bd.inn, bd.acc, bd.C_NAME,"
             " bd.NumDoc, bd.DateReg, c.n, c.nr, c.agr, k.HstCode, k.RegionCode, k.Name, k.SqnLstSum, x.res,"
             " CASE WHEN x.res IN (0,1,2,4) THEN CASE WHEN bd.r<>0 THEN bd.r ELSE k.RegionCode END END,"
             " CASE WHEN x.res IN (0,1,2,4) THEN bd.doc ELSE 0 END"
             " FROM bd LEFT JOIN c ON c.code=bd.code LEFT JOIN k ON k.code=bd.code,"
             " LATERAL (SELECT CASE WHEN bd.r<>0 THEN CASE WHEN COALESCE(k.RegionCode,0)<>0 AND k.RegionCode<>bd.r THEN 4 ELSE 0 END"
             " WHEN k.hit THEN 1 WHEN k.code IS NOT NULL THEN 2 WHEN c.n IS NULL THEN 6 ELSE 5 END AS res) x"
             " ORDER BY bd.code");
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunDatabaseBenchmark(argc, argv, {}, [&](TAmbDatabase* db, TAmbQuery& q) {
    // The office data holds no settlement-centre agreements and its lines no payers, so every
    // line would come out "nothing found". This copy gives the 1 000 lines payers and agreements
    // of each kind the proposal tells apart, some lines parts already, beside 40 000 agreements
    // of other payers.
    RunQueryLines(
        &q, false,
        {QString::fromUtf8(
            "CREATE TEMP TABLE s AS SELECT code, row_number() OVER (ORDER BY code)::int AS n,"
            " CASE WHEN IsDeb=1 THEN COALESCE(SumDeb,0) ELSE COALESCE(SumCre,0) END AS bnk"
            " FROM BANKDORDER WHERE COALESCE(SumDeb,0)+COALESCE(SumCre,0)>0 ORDER BY code LIMIT 1000;"
            "UPDATE BANKDORDER d SET C_INN=(7700000000+s.n)::text, C_Account='40702810'||lpad(s.n::text,12,'0'), C_NAME='Плательщик '||s.n,"
            " Comm=CASE WHEN s.n%6=5 THEN 'Оплата охраны ЦОУ-'||CASE WHEN s.n%12=5 THEN 3 ELSE 5 END ELSE 'Оплата охраны по договору' END"
            " FROM s WHERE d.code=s.code;"
            "INSERT INTO ClrPay (BnkCode, RegionCode, SumAll, Del) SELECT code, 7, round(bnk*0.1,2), CASE WHEN n%6=2 THEN 1 ELSE 0 END"
            " FROM s WHERE n%6 IN (0,1,2);"
            "INSERT INTO ClrAgrHst (RegionCode, AgrCode, HstCode, INN, Account, SqnLstSum, SgnDate, Name)"
            " SELECT a.reg, 100000+s.n*2+a.agr, a.hst, (7700000000+s.n)::text, '40702810'||lpad(s.n::text,12,'0'),"
            "  CASE WHEN a.hit THEN s.bnk-round(s.bnk*0.1,2) ELSE a.hst END, a.sgn, 'Плательщик '||s.n"
            " FROM s JOIN (VALUES"
            // one agreement, a history row whose list sum is the remainder
            "  (0,3,0,1,false,'2024-01-01'::timestamp), (0,3,0,2,true,'2024-02-01'), (0,3,0,3,false,'2024-03-01'),"
            // one agreement without a sum match, once in two regions, a history row never signed
            "  (1,4,0,1,false,'2024-01-01'), (1,4,0,2,false,NULL), (1,4,0,3,false,'2024-02-01'), (7,10,0,4,false,'2024-04-01'),"
            // two agreements in one region, two in two regions
            "  (2,6,0,1,false,'2024-01-01'), (2,6,1,1,false,'2024-02-01'), (3,7,0,1,false,'2024-01-01'), (3,8,1,1,false,'2024-01-01'),"
            // the purpose names a branch: the agreement's own, or another
            "  (5,5,0,1,false,'2024-01-01')) a(kind,reg,agr,hst,hit,sgn)"
            " ON a.kind=CASE WHEN a.kind=7 THEN s.n%12 ELSE s.n%6 END;"
            "INSERT INTO ClrAgrHst (RegionCode, AgrCode, HstCode, INN, Account, SqnLstSum, SgnDate, Name)"
            " SELECT g%12+1, 1000000+g, h, (7800000000+g)::text, '40702810'||lpad(g::text,12,'1'), 100*h, '2024-01-01'::timestamp+h*interval '1 month',"
            "  'Организация '||g FROM generate_series(1,40000) g, generate_series(1,2) h;"
            "DROP TABLE s; ANALYZE ClrAgrHst; ANALYZE ClrPay; ANALYZE BANKDORDER;")});
    RunQueryLines(&q, true, {QStringLiteral("SELECT code, Comm FROM BANKDORDER WHERE COALESCE(SumDeb,0)+COALESCE(SumCre,0)>0 ORDER BY code LIMIT 1000")});
    QList<int> codes, regions;
    for (q.First(); !q.Eof(); q.Next()) {
      codes << q.Fields(0)->AsInteger();
      regions << ParseCouCode(q.Fields(1)->AsString());
    }
    q.Close();
    QStringList keys;
    for (int c : codes) keys << QString::number(c);
    const QString in = keys.join(QLatin1Char(','));
    const QStringList proposal = AutoPayProposalSql(codes, regions, false);
    std::vector<TClrPayPlan> plan;
    RunQueryLines(&q, true, proposal);
    for (q.First(); !q.Eof(); q.Next())
      plan.push_back({q.FieldByName(QStringLiteral("Code"))->AsInteger(), 7, q.FieldByName(QStringLiteral("SumDoc"))->AsCurrency()});
    q.Close();
    QStringList values;
    for (int i = 0; i < codes.size(); ++i) values << QStringLiteral("(%1,%2)").arg(codes.at(i)).arg(regions.at(i));
    const QString bareProposal = BareProposalSql(values.join(QLatin1Char(',')), in);
    amb::bench::CheckSameRows(QStringLiteral("proposal"), RowsOf(&q, proposal), RowsOf(&q, {bareProposal}));

    // The plan as the window sends it: the bare write makes the same parts, log rows and line sums
    // without the lines' locks and the check against their remainders.
    QStringList bnk, planRegions, sums;
    for (const TClrPayPlan& p : plan) {
      bnk << SqlIntLiteral(p.BnkCode);
      planRegions << SqlIntLiteral(p.Region);
      sums << SqlCurrExactLiteral(p.Sum);
    }
    const QString planRows = QStringLiteral("unnest('{") + bnk.join(QLatin1Char(',')) + QStringLiteral("}'::int[],'{") + planRegions.join(QLatin1Char(',')) +
                             QStringLiteral("}'::int[],'{") + sums.join(QLatin1Char(',')) + QStringLiteral("}'::numeric[]) p(BnkCode, Region, SumAll)");
    const QString user = SqlStrLiteral(db->GetUserFullName());
    const QString userCode = SqlIntLiteral(db->GetUserCode());
    const QString bareWrite =
        QStringLiteral("WITH p AS (SELECT * FROM ") + planRows +
        QStringLiteral("),"
                       " t AS (SELECT BnkCode, SUM(CASE WHEN SumAll>0 THEN SumAll ELSE 0 END) AS s FROM p GROUP BY BnkCode),"
                       " ins AS (INSERT INTO ClrPay (BnkCode, RegionCode, SumAll, UserName, ChgDate, Del, KorName, KorINN, KorKPP, KorAccount,"
                       " DocNum, DocDate, DocSum, DocComm, HdrAccount, HdrDate)"
                       " SELECT p.BnkCode, p.Region, p.SumAll, ") +
        user +
        QStringLiteral(", localtimestamp(3), 0, b.C_NAME, b.C_INN, b.C_KPP, b.C_Account, b.NumDoc, b.DateReg,"
                       " CASE WHEN b.IsDeb=1 THEN b.SumDeb ELSE b.SumCre END, b.Comm, a.Account, h.DateReg"
                       " FROM p JOIN BANKDORDER b ON b.code=p.BnkCode LEFT JOIN BANKHORDER h ON h.Code=b.hcode"
                       " LEFT JOIN BANKACC a ON a.Id=h.AccCode WHERE p.SumAll>0 RETURNING ID),"
                       " lg AS (INSERT INTO AmbTablesLog(TblID,CodeGUID,CodeINT,Kind,RegDate,UserName)"
                       " SELECT 'ClrPay', ID, 0, 1, localtimestamp(3), ") +
        user +
        QStringLiteral(" FROM ins)"
                       " UPDATE BANKDORDER b SET LastOper=") +
        userCode +
        QStringLiteral(", SumClr=COALESCE((SELECT SUM(c.SumAll) FROM ClrPay c WHERE c.BnkCode=b.code AND COALESCE(c.Del,0)=0),0)+t.s"
                       " FROM t WHERE b.code=t.BnkCode");
    const auto cleanup = [&q, in] { RunQueryLines(&q, false, {QStringLiteral("DELETE FROM ClrPay WHERE BnkCode IN (") + in + QStringLiteral(")")}); };
    cleanup();
    // What a write left: the parts with their log rows, and the lines' sums and last operator.
    const auto written = [&q, in] {
      const QStringList rows =
          RowsOf(&q, {QStringLiteral("SELECT c.BnkCode, c.RegionCode, c.SumAll, c.UserName, c.Del, c.KorName, c.KorINN, c.KorKPP, c.KorAccount,"
                                     " c.DocNum, c.DocDate, c.DocSum, c.DocComm, c.HdrAccount, c.HdrDate, l.CodeINT, l.Kind, l.UserName"
                                     " FROM ClrPay c LEFT JOIN AmbTablesLog l ON l.TblID='ClrPay' AND l.CodeGUID=c.ID WHERE c.BnkCode IN (") +
                      in + QStringLiteral(") ORDER BY 1, 2, 3")}) +
          RowsOf(&q, {QStringLiteral("SELECT code, LastOper, SumClr FROM BANKDORDER WHERE code IN (") + in + QStringLiteral(") ORDER BY code")});
      RunQueryLines(&q, false, {QStringLiteral("UPDATE BANKDORDER SET LastOper=NULL, SumClr=NULL WHERE code IN (") + in + QStringLiteral(")")});
      return rows;
    };
    const auto writeShown = [&] {
      const QString refusal = ClrPayWriteDistribution(plan);
      if (!refusal.isEmpty()) std::fprintf(stderr, "%s\n", refusal.toUtf8().constData());
    };
    writeShown();
    const QStringList shownWrite = written();
    cleanup();
    RunQueryLines(&q, false, {bareWrite});
    const QStringList bareWritten = written();
    cleanup();
    amb::bench::CheckSameRows(QStringLiteral("written distribution"), shownWrite, bareWritten);

    amb::bench::Judge(QStringLiteral("clr: automatic distribution proposal of 1 000 lines"), amb::bench::kListGoal,
                      [&] {
                        RunQueryLines(&q, true, proposal);
                        q.Last();
                        q.Close();
                      },
                      [&] {
                        amb::bench::ReadAllBare(q, bareProposal);
                      });
    amb::bench::Judge(QStringLiteral("clr: automatic distribution written, 1 000 parts with their log rows"), amb::bench::kReportGoal, writeShown,
                      [&] { RunQueryLines(&q, false, {bareWrite}); }, 5, cleanup);
  });
}
