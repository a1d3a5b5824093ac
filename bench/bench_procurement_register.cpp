// The procurement register on the office data set (5,000 procurements whose obligations have
// chains of corrections up to 5 deep): the register's statement (counts, paid sums, the totals
// row, the names of types, suppliers and users) against one hand-written statement of the same
// rows and columns, every row read.
#include "BenchCluster.h"
#include "BenchMain.h"
#include "PgConnection.h"
#include "Verdict.h"
#include "ZakRules.h"

#include <QtCore/QCoreApplication>
#include <cstdio>

namespace {

// The same figures with the chains walked once and the totals row by GROUPING SETS.
const char* kBare =
    "WITH RECURSIVE c(ZakCode, KeyCnt) AS ("
    "  SELECT z.ZakCode, a.KeyCnt FROM ZakByCont z JOIN AmbContract a ON a.KeyCnt = z.CntCode"
    "  UNION SELECT c.ZakCode, a.KeyCnt FROM c JOIN AmbContract a ON a.BOCode = c.KeyCnt),"
    " pp AS (SELECT c.ZakCode, SUM(p.SumDoc) SumPP, COUNT(p.DateReg) CntPlp FROM c JOIN ZakHdr h ON h.Id = c.ZakCode"
    "  JOIN plp p ON p.CntCode = c.KeyCnt WHERE COALESCE(p.FlgExec, 0) <> 0"
    "  AND ((COALESCE(p.BCCFix, '') = COALESCE(h.Cbc, '') AND COALESCE(p.Cosgu, '') = COALESCE(h.COSGU, ''))"
    "   OR COALESCE(p.BCCFix, '') = COALESCE(h.Cbc, '') || COALESCE(h.COSGU, '')) GROUP BY c.ZakCode),"
    " r AS (SELECT h.*, COALESCE(l.LstCnt, 0) LstCnt, l.LstSumAll, b.SumPay, pp.SumPP, COALESCE(pp.CntPlp, 0) CntPlp,"
    "  COALESCE(d.DopCnt, 0) DopCnt, d.DopSumAll FROM ZakHdr h"
    "  LEFT JOIN (SELECT HdrCode, COUNT(Id) LstCnt, SUM(SumAll) LstSumAll FROM ZakLst WHERE HdrKind = 1 GROUP BY HdrCode) l ON l.HdrCode = h.Id"
    "  LEFT JOIN (SELECT ZakCode, COUNT(Id) DopCnt, SUM(SumAll) DopSumAll FROM ZakDopHdr GROUP BY ZakCode) d ON d.ZakCode = h.Id"
    "  LEFT JOIN (SELECT t.SrcId, SUM(bl.SumPay) SumPay FROM TblToTbl t JOIN bill bl ON bl.keybill = t.DstId"
    "             WHERE t.SrcTbl = 'zakhdr' AND t.DstTbl = 'bill' GROUP BY t.SrcId) b ON b.SrcId = h.Id"
    "  LEFT JOIN pp ON pp.ZakCode = h.Id)"
    " SELECT GROUPING(r.Id) IsAll, r.Id, min(r.NumReg) NumReg, min(r.DateReg) DateReg, min(r.DateBeg) DateBeg, min(r.DateEnd) DateEnd,"
    "  min(r.Q) Q, min(r.TypeCode) TypeCode, min(r.SrcFin) SrcFin, min(r.SingleSrc) SingleSrc, min(r.ForGuard) ForGuard, min(r.COSGU) COSGU,"
    "  min(r.Cbc) Cbc, SUM(r.LstCnt) LstCnt, SUM(r.LstSumAll) LstSumAll, SUM(r.SumPay) SumPay, SUM(r.SumPP) SumPP, SUM(r.DopCnt) DopCnt,"
    "  SUM(r.DopSumAll) DopSumAll, min(r.SMP) SMP, min(r.Comm) Comm, SUM(r.Cost) Cost, min(r.OKDP) OKDP, min(r.Ord) Ord, min(r.OKPD) OKPD,"
    "  min(r.SupCode) SupCode, min(r.Status) Status, min(r.InCash) InCash, min(r.UserID) UserID, SUM(r.CntPlp) CntPlp,"
    "  min(r.ChgDate) ChgDate, min(r.Reg) Reg, COALESCE(SUM(r.Cost), 0) - COALESCE(SUM(r.SumPP), 0) SumOst,"
    "  min(Typ.name) TypName, min(Sup.name) SupName, min(Sup.Inn) Inn, min(Sup.Address) Address, min(Usr.Comm) UsrName"
    " FROM r LEFT JOIN ZakType Typ ON Typ.Id = r.TypeCode LEFT JOIN Firm Sup ON Sup.code = r.SupCode"
    " LEFT JOIN UsrList Usr ON Usr.UsrCode = r.UserID"
    " GROUP BY GROUPING SETS ((r.Id), ()) ORDER BY 1, DateReg, NumReg";

}  // namespace

// Builds both statements, proves on one connection that they agree on a row count and four sums,
// and only then has them timed against each other; the helper's result becomes the process's exit
// code.
int main(int argc, char** argv) {
  return amb::bench::RunStatementBenchmark(argc, argv, amb::bench::TBenchData::Office, [&](amb::pg::PgConnection& c) {
    // The trailing underscore is needed because register is a reserved word in C++. The builder's
    // pieces are joined into one text that is later wrapped as a subquery, so the result has to
    // stay a single SELECT with no closing semicolon.
    const QString register_ = ZakRegisterSql(TZakVariant::Register, QString(), 0, QString()).join(QLatin1Char('\n'));
    // Latin-1 is enough while kBare holds only ASCII; a Cyrillic literal added there would be
    // garbled by this conversion.
    const QString bare = QString::fromLatin1(kBare);
    // The same rows, or the comparison means nothing.
    const QString check = QStringLiteral("SELECT count(*), SUM(SumPP), SUM(SumPay), SUM(LstSumAll), SUM(CntPlp) FROM (%1) x");
    // An aggregate without GROUP BY gives exactly one row even over empty input, so a[0] and b[0]
    // exist. The totals row is counted too: two procurements paid 100 and 250 give a count of 3
    // and a SumPP of 100 + 250 + 350 = 700. Both statements must therefore carry that row and
    // expose the columns under the names used in the check.
    const auto a = c.Rows(check.arg(register_)), b = c.Rows(check.arg(bare));
    // Throwing here keeps any verdict from being given on statements that differ.
    if (a != b) throw std::runtime_error("the bare statement does not return the register's rows");
    // The indexes follow the select list of the check: 0 is count(*), 1 is SUM(SumPP).
    std::printf("procurement register: %s rows, paid %s\n", qPrintable(a[0][0]), qPrintable(a[0][1]));
    // The timed bodies run the full statements, not the aggregates of the check, so sorting and
    // passing every row to the client count on both sides. The register goes first and the bare
    // statement second, as the reference.
    amb::bench::Judge(QStringLiteral("paydoc: procurement register with its sums"), amb::bench::kReportGoal,
                      [&] { c.Rows(register_); }, [&] { c.Rows(bare); });
  });
}
