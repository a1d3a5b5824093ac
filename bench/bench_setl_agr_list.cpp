// The contract list on the office data set (40,000 contracts, four fifths with legal entities,
// the rest of flats; two thirds signed, a few terminated; four lines each): the first screen of
// a new list of each kind (the temporary table built, its names, sums and flats filled, the list
// opened and its first rows read) against one hand-written statement giving the same columns
// (owner's or applicant's name, pending sums, export mark, call sign, the flat's phone and
// address) in the list's order.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "GridAgr.h"
#include "ProgramBench.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

constexpr int kEmployeeRefNo = 3;  // the reference of employees, as the list names inspectors

QString OrderClause(const QString& Sql) {
  const int at = Sql.lastIndexOf(QStringLiteral("ORDER BY"), -1, Qt::CaseInsensitive);
  return at < 0 ? QString() : Sql.mid(at);
}

QString BareSql(int Kind, const QString& Order) {
  const QString flat = Kind == 2 ? QStringLiteral(
                                       " LEFT JOIN LATERAL (SELECT sch.Phone, o.Name FROM AgrObjSch sch JOIN AgrObj o ON o.ObjKey=sch.ObjCode"
                                       "  WHERE sch.AgrCode=h.AgrKey AND COALESCE(sch.HstCode,0)=COALESCE(h.HstCode,0) ORDER BY o.ObjKey LIMIT 1) f ON true")
                                 : QString();
  return QStringLiteral(
             "SELECT ah.*, Hst.comm HstComm, Hst.Oper HstOper, Cau.Name CauName FROM ("
             " SELECT h.AgrKey, h.Kind, h.TypeCode, h.AgrNum, h.AgrNum SchNum, h.AppCode, h.MktCode, h.InspectCode, h.CorSpr, h.CorCode,"
             "  h.BegDate, h.SgnDate, h.CurDate, h.CurStat, h.HstCode hstcode, h.CntClue, h.ParClu, LEFT(Typ.Name,50) ntype, Ins.Name InspectName,"
             "  CASE WHEN COALESCE(h.CorSpr,0)=0 THEN LEFT(App.Name,70) ELSE LEFT(r.Name,70) END ncorr,"
             "  CASE WHEN COALESCE(h.CorSpr,0)=0 THEN LEFT(App.RegNum,40) ELSE LEFT(r.Shifr,40) END shcorr, e.ExpDate, Psw.Name PswName,"
             "  CASE WHEN COALESCE(h.HstCode,0)=0 THEN s.Sum ELSE h.LstSum END LstSum,"
             "  CASE WHEN COALESCE(h.HstCode,0)=0 THEN h.TaxSum ELSE Hs.TaxSum END TaxSum,"
             "  CASE WHEN COALESCE(h.HstCode,0)=0 THEN COALESCE(s.Sum,0)+COALESCE(h.TaxSum,0) ELSE COALESCE(h.LstSum,0)+COALESCE(Hs.TaxSum,0) END AllSum") +
         (Kind == 2 ? QStringLiteral(", f.Phone, f.Name Address") : QString()) +
         QStringLiteral(
             " FROM AgrHdr h LEFT JOIN AgrHst Hs ON Hs.AgrCode=h.AgrKey AND Hs.HstKey=h.HstCode"
             " LEFT JOIN AgrType Typ ON Typ.KeyAgrType=h.TypeCode"
             " LEFT JOIN AllRef Ins ON Ins.CodeSpr=%1 AND Ins.Code=h.InspectCode"
             " LEFT JOIN LATERAL (SELECT a.Name, a.Shifr FROM AllRef a WHERE a.CodeSpr=h.CorSpr AND a.Code=h.CorCode LIMIT 1) r ON true"
             " LEFT JOIN AgrAPP App ON COALESCE(h.CorSpr,0)=0 AND App.AppKey=h.AppCode"
             " LEFT JOIN AgrExpRec e ON e.Kind=4 AND e.Id=h.AgrKey"
             " LEFT JOIN (SELECT DISTINCT ON (sch.AgrCode, COALESCE(sch.HstCode,0)) sch.AgrCode, COALESCE(sch.HstCode,0) HstCode, c.PswCode"
             "  FROM AgrObjSch sch JOIN EngObjCluMns m ON m.AgrObjLstCode=sch.ObjCode AND COALESCE(m.EngCluCode,0)=0"
             "  JOIN EngObjClu c ON c.ObjCode=m.EngObjCode ORDER BY sch.AgrCode, COALESCE(sch.HstCode,0), sch.ObjCode, c.CluKey) pc"
             "  ON pc.AgrCode=h.AgrKey AND pc.HstCode=COALESCE(h.HstCode,0)"
             " LEFT JOIN reference Psw ON Psw.Code=pc.PswCode AND Psw.Type='позывные'"
             " LEFT JOIN LATERAL (SELECT SUM(l.LstSum) Sum FROM AgrObjLst l WHERE COALESCE(h.HstCode,0)=0 AND l.AgrCode=h.AgrKey AND l.HstCode=0"
             "  AND ((COALESCE(l.ClcAlways,0)=0 AND (l.SqnStat & 10)=0) OR (COALESCE(l.ClcAlways,0)<>0 AND (l.SqnStat & 3)<>3"
             "  AND (l.SqnStat & 240)<>48 AND (l.SqnStat & 12)<>12))) s ON true")
             .arg(kEmployeeRefNo) +
         flat + QStringLiteral(" WHERE h.Kind=%1 AND (h.CurStat & 48)<>48) ah").arg(Kind) +
         QStringLiteral(" LEFT JOIN AgrHst Hst ON Hst.AgrCode=ah.AgrKey AND Hst.HstKey=ah.hstcode"
                        " LEFT JOIN reference Cau ON Cau.Code=Hst.CauCode AND Cau.Type='agrcau' ") +
         Order;
}

}  // namespace

int main(int argc, char** argv) {
  return amb::bench::RunDatabaseBenchmark(argc, argv, {}, [&](TAmbDatabase* db) {
    amb::bench::TProgramArm arm;
    for (int kind : {1, 2}) {
      const auto make = [kind] {
        std::unique_ptr<TgridAgr> w(kind == 2 ? new TGridAgrFlat() : new TgridAgr());
        w->SetKind(kind);
        w->ShowPlain();
        return w;
      };
      auto probe = make();
      probe->Reopen();
      const QString bare = BareSql(kind, OrderClause(probe->qSelect->SQL().Text()));
      std::printf("contract list of kind %d: %d rows\n", kind, probe->GetRecordCount());
      probe.reset();
      std::unique_ptr<TgridAgr> w;
      amb::bench::Judge(
          QStringLiteral("setl: contract list of kind %1, first screen of a new list").arg(kind), amb::bench::kListGoal,
          [&] {
            // Showing the window opens the list, as the menu does; a Reopen after it built it twice.
            w = make();
            amb::bench::ReadScreen(w->GetDataSet());
          },
          [&] {
            amb::bench::ReadBareScreen(db->DatabaseName, bare);
          },
          5, [&] {
            w.reset();
            db->FinishPending();
          });
    }
  });
}
