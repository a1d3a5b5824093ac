// The saldo-turnover statement on the office data set with 3,000 more legal entities, each with
// an invoice of 2024 and twelve of 2025, so that the year 2025 has over 5,000 correspondents:
// the statement of the year by correspondents (its work tables, opening saldo, turnovers, totals
// and every row read) against one statement that gives the same balances per correspondent.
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
#include "FltFlags.h"
#include "FltNumeric.h"
#include "BuhSection.h"
#include "GridSFSO.h"
#include "GridUniRepCliCbc.h"
#include "PgConnection.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>

namespace {

// Each added client g gets thirteen invoices, m from 0 to 12, and the key 20000000+g*13+m is
// unique because m stays below 13. Invoice 0 falls in June 2024 and feeds the opening saldo. The
// others start at day (m-1)*30 + g%28 of 2025, at most 357 days after 1 January, so none leaves
// the year. For m = 4 and 9 the direction is 1 and the client moves from payer to receiver, which
// gives each client turnovers on both sides.
void AddCorrespondents(amb::pg::PgConnection& Db, int Count) {
  // One call to arg is enough, as it replaces every %1 with the same count; the space in "g % 7"
  // keeps the modulo from reading as a marker. Client g has one budget code, K and g%7, in both
  // its entries and its balance. That balance is dated 2024-12-01, after the June invoice, so
  // kBareCbc starts from g%50 alone and does not add the June entry again. ANALYZE comes last so
  // that the planner has statistics that include the new rows.
  Db.Exec(QStringLiteral(
              "INSERT INTO Firm (code, shifr, name, del, Inn) SELECT 100000+g, 'S'||g, 'Клиент '||g, 0, (7400000000+g)::text"
              " FROM generate_series(1, %1) g ON CONFLICT DO NOTHING;"
              "INSERT INTO bill (keybill, FlgDir, NumReg, DateReg, SprPay, CodePay, SprRec, CodeRec, SumPrc, CodeType)"
              " SELECT 20000000+g*13+m, CASE WHEN m % 5 = 4 THEN 1 ELSE 0 END, 'Б'||g||'-'||m,"
              "  CASE WHEN m = 0 THEN timestamp '2024-06-01' ELSE timestamp '2025-01-01' + ((m - 1) * 30 + g % 28) * interval '1 day' END,"
              "  1, CASE WHEN m % 5 = 4 THEN 1 ELSE 100000+g END, 1, CASE WHEN m % 5 = 4 THEN 100000+g ELSE 1 END, 100 + (g * m) % 900 + 0.005, m % 3"
              " FROM generate_series(1, %1) g, generate_series(0, 12) m ON CONFLICT DO NOTHING;"
              // Each invoice posted in full to its type's account under one of seven codes, and a
              // balance of each client at the end of 2024.
              "INSERT INTO BUHPROV (HTable_Id, HDoc_Id, Deb, DebCBC, Cre, SumPrv)"
              " SELECT 'bill', 20000000+g*13+m, '205.01', 'K'||(g % 7), '401.10', 100 + (g * m) % 900"
              " FROM generate_series(1, %1) g, generate_series(0, 12) m;"
              "INSERT INTO AmbBilTypeAcc (Id, RefCode, Acc, ByPay, Plan_Id) VALUES (990001, 0, '205.01', 0, 'BN'), (990002, 1, '205.01', 0, 'BN'),"
              " (990003, 2, '205.01', 0, 'BN') ON CONFLICT DO NOTHING;"
              "INSERT INTO AmbCliOstByCbc (Id, DateRest, FirmCode, CBC, Acc, SumRest)"
              " SELECT 990000+g, timestamp '2024-12-01', 100000+g, 'K'||(g % 7), '205.01', g % 50 FROM generate_series(1, %1) g ON CONFLICT DO NOTHING;"
              "ANALYZE Firm; ANALYZE bill; ANALYZE BUHPROV; ANALYZE AmbCliOstByCbc;")
              .arg(Count));
}

// The same balances per correspondent in one statement: outgoing invoices and payments made on
// the debit side, the opening saldo from every earlier document.
const char* kBare =
    "WITH d AS ("
    " SELECT CASE FlgDir WHEN 0 THEN SprPay ELSE SprRec END spr, CASE FlgDir WHEN 0 THEN CodePay ELSE CodeRec END code, DateReg, FlgDir side,"
    "  COALESCE(ROUND(SumPrc,2),0) x FROM bill WHERE FlgDir IN (0,1) AND DateReg<'2026-01-01'"
    " UNION ALL SELECT CASE FlgDir WHEN 0 THEN SprPay ELSE SprRec END, CASE FlgDir WHEN 0 THEN CodePay ELSE CodeRec END, DateReg, 1-FlgDir,"
    "  COALESCE(ROUND(SumPrc,2),0) FROM pay WHERE FlgDir IN (0,1) AND DateReg<'2026-01-01'),"
    " g AS (SELECT spr, code, SUM(CASE WHEN side=0 THEN x ELSE -x END) FILTER (WHERE DateReg<'2025-01-01') beg,"
    "  SUM(x) FILTER (WHERE DateReg>='2025-01-01' AND side=0) db, SUM(x) FILTER (WHERE DateReg>='2025-01-01' AND side=1) cr FROM d GROUP BY spr, code)"
    " SELECT Kor.Shifr, Kor.Name, CASE WHEN beg>=0 THEN beg END, CASE WHEN beg<0 THEN -beg END, db, cr,"
    "  CASE WHEN COALESCE(beg,0)+COALESCE(db,0)-COALESCE(cr,0)>0 THEN COALESCE(beg,0)+COALESCE(db,0)-COALESCE(cr,0) END,"
    "  CASE WHEN COALESCE(beg,0)+COALESCE(db,0)-COALESCE(cr,0)<0 THEN -(COALESCE(beg,0)+COALESCE(db,0)-COALESCE(cr,0)) END"
    " FROM g LEFT JOIN AllRef Kor ON Kor.CodeSpr=g.spr AND Kor.Code=g.code"
    " WHERE ROUND(COALESCE(beg,0),2)<>0 OR ROUND(COALESCE(db,0),2)<>0 OR ROUND(COALESCE(cr,0),2)<>0"
    " ORDER BY Kor.Shifr, Kor.Name";

// The same with the statement's turnovers by type (side and type of each of the year's
// columns). The documents are summed by correspondent, side, type and year first: the many sums
// of one pass over the documents make the planner sort them all under a cursor.
QString BareByTypeSql(const std::vector<std::pair<int, int>>& Types) {
  // typed collects the sums computed in g, and shown the same columns as the outer SELECT lists
  // them: index 0 before the debit total, index 1 before the credit total.
  QString typed, shown[2];
  for (const auto& [side, type] : Types) {
    // A minus sign cannot stand in an unquoted column name, so a negative type is written with an
    // m: side 1 and type -3 give c1_m3, while side 0 and type 2 give c0_2. The condition on t
    // below still uses the signed number.
    const QString name = QStringLiteral("c%1_%2").arg(side).arg(type < 0 ? QStringLiteral("m%1").arg(-type) : QString::number(type));
    typed += QStringLiteral(" SUM(x) FILTER (WHERE NOT early AND side=%1 AND t=%2) %3,").arg(side).arg(type).arg(name);
    // Each piece ends with its own comma and is put in just before another column, so an empty
    // list of types still leaves a valid statement.
    shown[side ? 1 : 0] += QLatin1Char(' ') + name + QLatin1Char(',');
  }
  // This form of arg fills the three markers in one pass, so the inserted text is not searched for
  // markers itself. Documents before 2025 count only in beg, whatever their type. The columns by
  // type stand beside db and cr, which remain the full turnovers of their sides, so a type missing
  // from the list would lose its column but not change the closing saldo.
  return QStringLiteral(
             "WITH d AS ("
             " SELECT CASE FlgDir WHEN 0 THEN SprPay ELSE SprRec END spr, CASE FlgDir WHEN 0 THEN CodePay ELSE CodeRec END code, DateReg, FlgDir side,"
             "  COALESCE(CodeType,0) t, COALESCE(ROUND(SumPrc,2),0) x FROM bill WHERE FlgDir IN (0,1) AND DateReg<'2026-01-01'"
             " UNION ALL SELECT CASE FlgDir WHEN 0 THEN SprPay ELSE SprRec END, CASE FlgDir WHEN 0 THEN CodePay ELSE CodeRec END, DateReg, 1-FlgDir,"
             "  COALESCE(CodeType,0), COALESCE(ROUND(SumPrc,2),0) FROM pay WHERE FlgDir IN (0,1) AND DateReg<'2026-01-01'),"
             " g0 AS (SELECT spr, code, side, t, DateReg<'2025-01-01' early, SUM(x) x FROM d GROUP BY 1, 2, 3, 4, 5),"
             " g AS (SELECT spr, code, SUM(CASE WHEN side=0 THEN x ELSE -x END) FILTER (WHERE early) beg,%1"
             "  SUM(x) FILTER (WHERE NOT early AND side=0) db, SUM(x) FILTER (WHERE NOT early AND side=1) cr FROM g0 GROUP BY spr, code)"
             " SELECT Kor.Shifr, Kor.Name, CASE WHEN beg>=0 THEN beg END, CASE WHEN beg<0 THEN -beg END,%2 db,%3 cr,"
             "  CASE WHEN COALESCE(beg,0)+COALESCE(db,0)-COALESCE(cr,0)>0 THEN COALESCE(beg,0)+COALESCE(db,0)-COALESCE(cr,0) END,"
             "  CASE WHEN COALESCE(beg,0)+COALESCE(db,0)-COALESCE(cr,0)<0 THEN -(COALESCE(beg,0)+COALESCE(db,0)-COALESCE(cr,0)) END"
             " FROM g LEFT JOIN AllRef Kor ON Kor.CodeSpr=g.spr AND Kor.Code=g.code"
             " WHERE ROUND(COALESCE(beg,0),2)<>0 OR ROUND(COALESCE(db,0),2)<>0 OR ROUND(COALESCE(cr,0),2)<>0"
             " ORDER BY Kor.Shifr, Kor.Name")
      .arg(typed, shown[0], shown[1]);
}

// The clients' position by code and account in one statement: the latest balance before the
// year carried forward by the later entries on the types' accounts, and the year's entries.
const char* kBareCbc =
    "WITH o AS (SELECT DISTINCT ON (COALESCE(Reg,0), FirmCode, CBC, Acc) FirmCode, CBC, Acc, DateRest, SumRest FROM AmbCliOstByCbc"
    "  WHERE DateRest<='2025-01-01' ORDER BY COALESCE(Reg,0), FirmCode, CBC, Acc, DateRest DESC),"
    " b0 AS (SELECT MIN(DateRest) d FROM AmbCliOstByCbc),"
    " e AS (SELECT CASE B.FlgDir WHEN 0 THEN B.CodePay ELSE B.CodeRec END code, P.DebCBC cbc, SUBSTRING(P.Deb,1,6) acc, B.DateReg, B.FlgDir side, P.SumPrv"
    "  FROM bill B JOIN BUHPROV P ON P.HDoc_Id=B.KeyBill AND P.HTable_Id='bill' JOIN AmbBilTypeAcc S ON S.Plan_Id='BN' AND S.RefCode=B.CodeType"
    "  AND (P.Deb=S.Acc OR P.Deb LIKE S.Acc||'.%') WHERE B.FlgDir IN (0,1) AND B.DateReg<'2026-01-01'),"
    " k AS (SELECT code, cbc, acc FROM e WHERE DateReg>='2025-01-01' UNION SELECT FirmCode, CBC, Acc FROM o)"
    " SELECT k.code, k.cbc, k.acc, COALESCE(MAX(o.SumRest),0)+COALESCE(SUM(e.SumPrv) FILTER (WHERE e.DateReg<'2025-01-01'"
    "  AND e.DateReg>(SELECT d FROM b0) AND (o.DateRest IS NULL OR e.DateReg>o.DateRest)),0) beg,"
    "  SUM(e.SumPrv) FILTER (WHERE e.DateReg>='2025-01-01' AND e.side=0) db, SUM(e.SumPrv) FILTER (WHERE e.DateReg>='2025-01-01' AND e.side=1) cr"
    " FROM k LEFT JOIN o ON o.FirmCode=k.code AND o.CBC=k.cbc AND o.Acc=k.acc LEFT JOIN e ON e.code=k.code AND e.cbc=k.cbc AND e.acc=k.acc"
    " GROUP BY k.code, k.cbc, k.acc ORDER BY 1, 2, 3";

}  // namespace

int main(int argc, char** argv) {
  const amb::bench::TBenchStart start{.Prepare = [](amb::pg::PgConnection& Admin) { AddCorrespondents(Admin, amb::bench::ScaledCount(3000)); }};
  return amb::bench::RunDatabaseBenchmark(argc, argv, start, [&](TAmbDatabase* db) {
    amb::bench::TInvoiceBenchArm arm(db);
    // Reading to the end makes the fetching of all rows part of the measured time; run does the
    // same for the hand-written statements, so the two sides stay comparable.
    const auto readAll = [](TDataSet* Ds) {
      for (Ds->First(); !Ds->Eof(); Ds->Next()) {
      }
    };
    // Each call makes its own query object, so no open result is carried from one measurement to
    // the next.
    const auto run = [&](const QString& Sql) {
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      q.SQL().SetText(Sql);
      q.Open();
      for (q.First(); !q.Eof(); q.Next()) {
      }
    };
    // The text is converted once here, outside the measured calls.
    const QString plainSql = QString::fromUtf8(kBare);
    const auto bare = [&] { run(plainSql); };
    // The year's turnover columns by type, as the hand-written statement would name them.
    std::vector<std::pair<int, int>> types;
    {
      // The pairs must follow the same rule as BareByTypeSql: a bill keeps its direction as the
      // side, a payment takes the opposite one, and an empty type counts as 0. A payment of
      // direction 0 and type 2 thus gives the pair (1, 2). The added invoices of 2025 alone give
      // types 0, 1 and 2 on side 0 and types 0 and 1 on side 1. UNION drops repeated pairs, which
      // would otherwise produce two columns of the same name.
      TAmbQuery q;
      q.SetDatabaseName(db->DatabaseName);
      q.SQL().SetText(QStringLiteral(
          "SELECT DISTINCT side, t FROM (SELECT FlgDir side, COALESCE(CodeType,0) t FROM bill WHERE FlgDir IN (0,1) AND DateReg>='2025-01-01' AND DateReg<'2026-01-01'"
          " UNION SELECT 1-FlgDir, COALESCE(CodeType,0) FROM pay WHERE FlgDir IN (0,1) AND DateReg>='2025-01-01' AND DateReg<'2026-01-01') s ORDER BY 1, 2"));
      q.Open();
      for (q.First(); !q.Eof(); q.Next()) types.emplace_back(q.Fields(0)->AsInteger(), q.Fields(1)->AsInteger());
    }
    const QString typedSql = BareByTypeSql(types);

    // The plain statement is measured first, then the one with turnovers by type, each in a new
    // window and against its own hand-written counterpart.
    for (const bool analytics : {false, true}) {
      TGridSFSO sfso;
      // The hand-written statements have the same year fixed in their text, from 2025-01-01 up to
      // but not including 2026-01-01. A change of period here has to be made in kBare,
      // BareByTypeSql and the query for the types as well.
      sfso.FltDateReg->SetMinValue(TDateTime::EncodeDate(2025, 1, 1).Value());
      sfso.FltDateReg->SetMaxValue(TDateTime::EncodeDate(2025, 12, 31).Value());
      // Both items are checked for invoices and for payments alike, to match FlgDir IN (0,1) in
      // both halves of the hand-written statements.
      for (TFltBits* f : {sfso.FltBilFlgDir, sfso.FltPayFlgDir}) {
        f->SetItemChecked(0, true);
        f->SetItemChecked(1, true);
      }
      // This filter can be absent, hence the test. It is switched off because the hand-written
      // statements have no condition to match it.
      if (sfso.FltCou) sfso.FltCou->SetIsOn(false);
      // This switch must agree with the choice between typedSql and plainSql below, or the window
      // would be compared with a statement of other columns.
      sfso.FltDetailTypeDoc->Value = analytics;
      sfso.ShowPlain();
      // This opening supplies the row count printed next and lies outside the measured calls.
      sfso.Reopen();
      // One row of the list is left out of the number of correspondents printed.
      std::printf("saldo-turnover statement of 2025 by correspondents%s (%d correspondents)\n", analytics ? " with turnovers by type" : "",
                  sfso.GetRecordCount() - 1);
      amb::bench::Judge(
          analytics ? QStringLiteral("invoice: saldo-turnover statement of a year by correspondents with turnovers by type, every row")
                    : QStringLiteral("invoice: saldo-turnover statement of a year by correspondents, every row"),
          amb::bench::kReportGoal,
          [&] {
            // Reopening inside the measured call charges the window for producing the statement
            // anew, not only for reading rows already there.
            sfso.Reopen();
            readAll(sfso.GetDataSet());
          },
          [&] { run(analytics ? typedSql : plainSql); }, 5, [&] { db->FinishPending(); });
      sfso.close();
    }
    {
      // The plan has to be BN because the accounts of the types were added under that plan and
      // kBareCbc joins them by it. It is set before the window is built and opened.
      SetCurrentPlanId(QStringLiteral("BN"));
      // The counterpart of this window is two statements run one after the other, the balances per
      // correspondent and then those per client, code and account, so its time is the sum of both.
      // Dropping either would change what the goal is measured against.
      const auto bareBoth = [&] {
        bare();
        TAmbQuery q;
        q.SetDatabaseName(db->DatabaseName);
        q.SQL().SetText(QString::fromUtf8(kBareCbc));
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
        }
      };
      TGridUniRepCliCbc cbc;
      // kBareCbc also has this year in its text: balances up to 2025-01-01 open it, and entries
      // before 2026-01-01 close it.
      cbc.FltDateReg->SetMinValue(TDateTime::EncodeDate(2025, 1, 1).Value());
      cbc.FltDateReg->SetMaxValue(TDateTime::EncodeDate(2025, 12, 31).Value());
      for (TFltBits* f : {cbc.FltBilFlgDir, cbc.FltPayFlgDir}) {
        f->SetItemChecked(0, true);
        f->SetItemChecked(1, true);
      }
      if (cbc.FltCou) cbc.FltCou->SetIsOn(false);
      // Neither statement in bareBoth has columns by type, so the window must not build them
      // either.
      cbc.FltDetailTypeDoc->Value = false;
      cbc.ShowPlain();
      cbc.Reopen();
      // Here the count is printed as it stands, with no row taken off.
      std::printf("saldo-turnover statement of 2025 by clients and budget codes (%d rows)\n", cbc.GetRecordCount());
      amb::bench::Judge(QStringLiteral("invoice: saldo-turnover statement of a year by clients and budget codes, every row"), amb::bench::kReportGoal,
                        [&] {
                          cbc.Reopen();
                          readAll(cbc.GetDataSet());
                        },
                        bareBoth, 5, [&] { db->FinishPending(); });
      cbc.close();
    }
    // By now the windows are closed and their blocks have ended, so none of them still exists when
    // the settings store is freed.
    FreeSettingsStore();
  });
}
