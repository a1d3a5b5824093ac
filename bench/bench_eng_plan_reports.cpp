// The statements of serviced installations and alarm means on the office data set (50,000
// objects and flats with their state rows, equipment sets and group rows): the state, fitter and
// equipment set of every object at the date come from one statement of lateral calls, beside the
// bare query of the same rows and names.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "CustomArm.h"
#include "DateEdit.h"
#include "EngObjSql.h"
#include "PgConnection.h"
#include "ProgramBench.h"
#include "QueryUtils.h"
#include "RepSimpl.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

using amb::bench::OpenCurrentDatabase;

// The heading prints this number and both Judge calls take it, so the two stay in step when it
// changes. With an odd count the median is a real run: of five sorted times, the third.
constexpr int kRuns = 5;

// Expects a statement giving one row whose first field is a number, such as count(*).
int Count(TAmbQuery& Q, const QString& Sql) {
  RunQueryLines(&Q, true, {Sql});
  const int n = Q.Fields(0)->AsInteger();
  // The number is read before closing, since the field belongs to the open result; closing then
  // leaves Q free for the next statement.
  Q.Close();
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunBenchmark<QApplication>(argc, argv, [&] {
    amb::bench::TBenchCluster cluster;
    int objects = 0;
    {
      // This connection serves one count for the heading, and the block ends it before any timing
      // starts.
      amb::pg::PgConnection c(cluster.ConnInfo());
      objects = c.Scalar(QStringLiteral("SELECT count(*) FROM EngObj")).toInt();
    }
    TAmbDatabase* db = OpenCurrentDatabase(cluster.ConnInfo());
    amb::bench::TProgramArm arm;
    // The same day as the literal in d below: the forms take this value and the bare statements
    // take the text, so a change to one needs the same change to the other, or the two sides read
    // different dates.
    const TDateTime date = TDateTime::EncodeDate(2025, 6, 1);
    std::printf("statements at %s over %d objects (median of %d)\n", qPrintable(date.ToDate().toString(QStringLiteral("dd.MM.yyyy"))), objects,
                kRuns);
    TAmbQuery q;
    q.SetDatabaseName(db->DatabaseName);
    // The statements carry their values as text, so a colon in them must not be taken for the
    // start of a parameter.
    q.SetParamCheck(false);
    const QString d = QStringLiteral("'2025-06-01'");

    // Each run overwrites these, and both comparisons share them, so the first pair is printed
    // before the second comparison begins.
    int rows = 0, bareRows = 0;
    TrAprSimpl apr;
    apr.EDate->SetDate(date);
    // The bare side wraps its columns in length(concat_ws(...)) and filters on l>=0, because a
    // plain count(*) would let the server skip columns nobody reads. The filter drops no row:
    // concat_ws passes over nulls, so 'A', null, 'B' gives 'A|B' and l = 3, and all nulls give 0.
    // OFFSET 0 keeps the inner query from being merged into the outer one.
    amb::bench::Judge(
        QStringLiteral("eng: alarm means in place at a date"), amb::bench::kReportGoal,
        [&] {
          // The statements run one at a time in the order ReportSql gives them, and the count
          // after them reads the table they leave, so it is part of the measured work.
          for (const QString& s : apr.ReportSql()) RunQueryLines(&q, false, {s});
          rows = Count(q, QStringLiteral("SELECT count(*) FROM tmp_tmpapr"));
        },
        [&] {
          // The same rows with the same names, every column computed.
          bareRows = Count(q, QStringLiteral("SELECT count(*) FROM (SELECT length(concat_ws('|', Tco.Name, n.name, a.Qnt, a.GrpWgh, Agh.AgrNum, ") +
                                  EmployeeNameExpr(QStringLiteral("e")) + QStringLiteral(", ") + OwnerNameExpr(QStringLiteral("Tco")) +
                                  QStringLiteral(", ") + AddressValueSql(QStringLiteral("Tco")) +
                                  QStringLiteral(", pc.name, pr.name)) l FROM EngObj Tco CROSS JOIN LATERAL EngGetObjStatus(Tco.ObjKey,") + d +
                                  QStringLiteral(") st JOIN LATERAL EngGetObjHstPrevDate(Tco.ObjKey,") + d +
                                  QStringLiteral(") h ON h.p_hstkey IS NOT NULL LEFT JOIN LATERAL EngGetMnt(Tco.ObjKey,") + d +
                                  QStringLiteral(") m ON true JOIN EngObjApr a ON a.ObjCode=Tco.ObjKey AND a.HstCode=h.p_hstkey AND a.FlgGrp=1"
                                                 " LEFT JOIN AgrObj ao ON ao.ObjKey=a.AgrObjCode LEFT JOIN AgrHdr Agh ON Agh.AgrKey=ao.AgrCode"
                                                 " LEFT JOIN Nomenclature n ON n.keyNom=a.NomCode LEFT JOIN Employee e ON e.keyemp=m.p_mntcode"
                                                 " LEFT JOIN reference Str ON Str.code=Tco.StrCode LEFT JOIN reference pc ON pc.code=Tco.PcnCode"
                                                 " LEFT JOIN reference pr ON pr.code=Tco.PrtCode WHERE st.p_stat<>0 OFFSET 0) x WHERE l>=0"));
        },
        kRuns, [&] { RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS tmp_tmpapr, tmp_tmpobj")}); });
    std::printf("  alarm means: %d rows, bare %d rows\n", rows, bareRows);

    TrPltSimpl pln;
    pln.EDate->SetDate(date);
    amb::bench::Judge(
        QStringLiteral("eng: conventional installations at a date"), amb::bench::kReportGoal,
        [&] {
          for (const QString& s : pln.ReportSql()) RunQueryLines(&q, false, {s});
          rows = Count(q, QStringLiteral("SELECT count(*) FROM tmp_tmppln"));
        },
        [&] {
          // The agreement numbers come from a subquery that joins them with commas into one value,
          // so an installation with three agreements stays one row and the count isn't inflated.
          // COALESCE makes a null EngCluCode count as 0.
          bareRows = Count(q, QStringLiteral("SELECT count(*) FROM (SELECT length(concat_ws('|', Tco.Name, w.Wgh, ") + OwnerNameExpr(QStringLiteral("Tco")) +
                                  QStringLiteral(", ") + AddressValueSql(QStringLiteral("Tco")) +
                                  QStringLiteral(", pc.name, pr.name, (SELECT string_agg(Agh.AgrNum, ',' ORDER BY Agh.AgrKey) FROM EngObjCluMns cm"
                                                 " JOIN AgrObj ao ON ao.ObjKey=cm.AgrObjLstCode JOIN AgrHdr Agh ON Agh.AgrKey=ao.AgrCode"
                                                 " WHERE cm.EngObjCode=Tco.ObjKey AND COALESCE(cm.EngCluCode,0)=0))) l"
                                                 " FROM EngObj Tco CROSS JOIN LATERAL EngGetObjStatus(Tco.ObjKey,") + d +
                                  QStringLiteral(") st JOIN LATERAL EngGetObjHstPrevDate(Tco.ObjKey,") + d +
                                  QStringLiteral(") h ON h.p_hstkey IS NOT NULL JOIN EngObjHst w ON w.HstKey=h.p_hstkey"
                                                 " LEFT JOIN reference Str ON Str.code=Tco.StrCode LEFT JOIN reference pc ON pc.code=Tco.PcnCode"
                                                 " LEFT JOIN reference pr ON pr.code=Tco.PrtCode WHERE st.p_stat<>0 OFFSET 0) x WHERE l>=0"));
        },
        kRuns, [&] { RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS tmp_tmppln, tmp_tmpselobj")}); });
    std::printf("  installations: %d rows, bare %d rows\n", rows, bareRows);
  });
}
