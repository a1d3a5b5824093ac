/*
 * Builds contracts with plain SQL and reads them back as one comparable string. A test calls
 * Contract for a key, passes it to Object, and passes both keys to Line; the rows are written as
 * the pending copy, with step code 0. None of these helpers writes AgrHst, so signed steps have to
 * come from the operation being tested. Steps and State then show what that operation left behind.
 */
#pragma once
// Contracts written straight into the tables, and one line that sums up a contract's rows for
// comparing with a table of expected states.
#include "GuardFixture.h"

#include "AmbDateTime.h"

class AgrOpsTest : public GuardDbTest {
protected:
  // The base runs first, because the truncation goes through the inherited Admin connection.
  void SetUp() override {
    GuardDbTest::SetUp();
    Admin->Exec(QStringLiteral("TRUNCATE AgrObjLstCng, AmbLocks RESTART IDENTITY"));
  }
  // The sums are spliced into the SQL unquoted, so each must be a valid SQL literal such as
  // "100.50". LstSum, TimeSum and PlnSum of the header start at 0 whatever objects are added
  // later.
  int Contract(int Kind, const char* ObjSum, double TaxRate, const char* TaxSum) {
    return Admin->Scalar(QStringLiteral("INSERT INTO AgrHdr (Kind, AgrNum, ObjSum, LstSum, TimeSum, PlnSum, TaxRate, TaxSum, ErrFine)"
                                        " VALUES (%1, 'D-' || %1, %2, 0, 0, 0, %3, %4, 15) RETURNING AgrKey")
                           .arg(Kind)
                           .arg(QLatin1String(ObjSum))
                           .arg(TaxRate)
                           .arg(QLatin1String(TaxSum)))
        .toInt();
  }
  // An object with its pending terms.
  int Object(int Agr, const char* LstSum, const char* TimeSum, const char* PlnSum) {
    // The object's key is needed before its terms can be written, hence two statements.
    const int obj = Admin->Scalar(QStringLiteral("INSERT INTO AgrObj (AgrCode, ObjName) VALUES (%1, 'obj') RETURNING ObjKey").arg(Agr)).toInt();
    Admin->Exec(QStringLiteral("INSERT INTO AgrObjSch (AgrCode, ObjCode, HstCode, SqnStat, LstSum, TimeSum, PlnSum, DayMdl, Comm)"
                               " VALUES (%1, %2, 0, 0, %3, %4, %5, 21.5, 'terms')")
                    .arg(Agr)
                    .arg(obj)
                    .arg(QLatin1String(LstSum), QLatin1String(TimeSum), QLatin1String(PlnSum)));
    return obj;
  }
  // A pending guard-kind line.
  int Line(int Agr, int Obj, const char* LstSum, const char* TimeSum, const char* PlnSum, int SqnStat = 0) {
    // TimeSum is stored as passed, not computed from the fixed 10 and 4. The plan quantity is 1
    // and %6 fills both PlnTrf and PlnSum, so those two agree.
    return Admin->Scalar(QStringLiteral("INSERT INTO AgrObjLst (AgrCode, ObjCode, HstCode, SqnStat, MnsCode, TimeQnt, TimeTrf, LstSum, TimeSum,"
                                        " PlnQnt, PlnTrf, PlnSum, Comm) VALUES (%1, %2, 0, %3, 7, 10, 4, %4, %5, 1, %6, %6, 'line')"
                                        " RETURNING LstKey")
                             .arg(Agr)
                             .arg(Obj)
                             .arg(SqnStat)
                             .arg(QLatin1String(LstSum), QLatin1String(TimeSum), QLatin1String(PlnSum)))
        .toInt();
  }
  // The pending copy has no row in AgrHst, so it is not counted here.
  int Steps(int Agr) { return Admin->Scalar(QStringLiteral("SELECT count(*) FROM AgrHst WHERE AgrCode=%1").arg(Agr)).toInt(); }
  // Header, objects, object terms, lines and the change log of a contract on one line; steps
  // are numbered 1, 2, ... in the order they were written, the pending copy is 0.
  QString State(int Agr) {
    // Step keys 12 and 15 print as 1 and 2, which keeps expected strings independent of the
    // counters. A section without rows becomes NULL and concat_ws leaves it out entirely. Terms,
    // lines and log entries whose step is not among this contract's are dropped by the inner
    // joins, while the header's LEFT JOIN keeps it and prints an empty step.
    return Admin->Scalar(QStringLiteral(
        "WITH st AS (SELECT 0 AS k, 0 AS n UNION ALL"
        "  SELECT HstKey, row_number() OVER (ORDER BY HstKey) FROM AgrHst WHERE AgrCode=$1::int)"
        " SELECT concat_ws(' | ',"
        "  (SELECT format('hdr %s step %s cur %s sgn %s lst %s time %s pln %s obj %s tax %s', h.CurStat, st.n,"
        "     COALESCE(to_char(h.CurDate,'DD.MM'),'-'), COALESCE(to_char(h.SgnDate,'DD.MM'),'-'), h.LstSum::numeric(19,2),"
        "     COALESCE(h.TimeSum::numeric(19,2)::text,'null'), COALESCE(h.PlnSum::numeric(19,2)::text,'null'), h.ObjSum::numeric(19,2),"
        "     h.TaxSum::numeric(19,2))"
        "     FROM AgrHdr h LEFT JOIN st ON st.k=h.HstCode WHERE h.AgrKey=$1::int),"
        "  (SELECT 'obj ' || string_agg(o.CurStat || '@' || COALESCE(to_char(o.CurDate,'DD.MM'),'-'), ',' ORDER BY o.ObjKey)"
        "     FROM AgrObj o WHERE o.AgrCode=$1::int),"
        "  (SELECT 'sch ' || string_agg(st.n || ':' || s.SqnStat, ',' ORDER BY st.n, s.ObjCode)"
        "     FROM AgrObjSch s JOIN st ON st.k=COALESCE(s.HstCode,0) WHERE s.AgrCode=$1::int),"
        "  (SELECT 'lst ' || string_agg(st.n || ':' || l.SqnStat, ',' ORDER BY st.n, l.LstKey)"
        "     FROM AgrObjLst l JOIN st ON st.k=l.HstCode WHERE l.AgrCode=$1::int),"
        "  (SELECT 'cng ' || string_agg(st.n || ':' || c.NewSqnStat, ',' ORDER BY c.CngKey)"
        "     FROM AgrObjLstCng c JOIN st ON st.k=c.NewHstCode WHERE c.AgrCode=$1::int))"),
        {QString::number(Agr)});
  }
  // The year is fixed because State prints only day and month.
  static TDateTime Day(int M, int D) { return TDateTime::FromDate(QDate(2026, M, D)); }
};
