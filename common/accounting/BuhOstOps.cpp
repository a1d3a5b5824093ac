/*
 * Keeps the opening rows of buhost consistent when a centre or a CBC code changes. An account's
 * balances lie in two layers, rows with a COSGU and CBC rows with an empty COSGU that hold their
 * sums, so a change in the first layer is followed by a rebuild of the second.
 * MoveBalanceToHeadCentre therefore ends with the same SQL that RebuildCbcTotals runs, inside its
 * own transaction. The snapshot in TempCbcCng has to be taken before ReplaceBalanceCbc runs,
 * because the replacement only updates snapshot rows and overwrites the old code in buhost.
 */
#include "BuhOstOps.h"
#include "AmbQuery.h"
#include "BuhPosting.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "SqlUtils.h"

namespace {

QString Q(const QString& S) { return QuoteSqlStr(S); }

void Exec(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, false, Lines);
}

QString OpeningDateCond(const QString& Field) { return Field + QLatin1Char('=') + SqlDateLiteral(OpeningBalanceDate()); }

// Opens no transaction of its own, so that a caller already inside one can use it. COSGU rows of
// 100 and 50 debit with the same centre, budget and CBC give one CBC row of 150. A CBC row without
// any COSGU row behind it has no line in the work table and stays as it is.
void RebuildCbcTotalsSql(TAmbQuery* Query, const QString& Path) {
  const QString work = QStringLiteral("tmp_Ost");
  // Both conditions name buhost as o and the work table as s, so each statement below has to use
  // these aliases.
  const QString own = PlanIdCondSql(QStringLiteral("o.Plan_Id")) + QStringLiteral(" AND o.Path=") + Q(Path) + QStringLiteral(" AND ") +
                      OpeningDateCond(QStringLiteral("o.DateClose"));
  // A CBC row matches on centre, budget and CBC alike.
  const QString match = QStringLiteral("o.BudCode=s.BudCode AND COALESCE(o.Reg,0)=s.Reg AND COALESCE(o.CBC,'')=s.CBC AND COALESCE(o.COSGU,'')=''");
  // The sums are fixed in the work table first, then existing CBC rows are updated and missing
  // ones inserted. A null centre counts as 0 and a null CBC as an empty one, on both sides of the
  // match, or such rows would never find their total and would be inserted again. IS DISTINCT FROM
  // also catches a null amount, which a plain <> would pass over. The first DROP clears a table of
  // this name left in the session.
  Exec(Query, {QStringLiteral("DROP TABLE IF EXISTS ") + work + QLatin1Char(';'),
               QStringLiteral("CREATE TEMP TABLE ") + work + QStringLiteral("(BudCode INT, Reg INT, CBC TEXT, DebBeg NUMERIC(19,4), CreBeg NUMERIC(19,4));"),
               QStringLiteral("INSERT INTO ") + work + QStringLiteral(" SELECT o.BudCode, COALESCE(o.Reg,0), COALESCE(o.CBC,''),"
                                                                   " SUM(COALESCE(o.DebBeg,0)), SUM(COALESCE(o.CreBeg,0)) FROM buhost o"),
               QStringLiteral("WHERE ") + own + QStringLiteral(" AND COALESCE(o.BudCode,0)<>0 AND COALESCE(o.COSGU,'')<>''"),
               QStringLiteral("GROUP BY o.BudCode, COALESCE(o.Reg,0), COALESCE(o.CBC,'');"),
               QStringLiteral("UPDATE buhost o SET DebBeg=s.DebBeg, CreBeg=s.CreBeg FROM ") + work + QStringLiteral(" s"),
               QStringLiteral("WHERE ") + own + QStringLiteral(" AND ") + match +
                   QStringLiteral(" AND (o.DebBeg IS DISTINCT FROM s.DebBeg OR o.CreBeg IS DISTINCT FROM s.CreBeg);"),
               QStringLiteral("INSERT INTO buhost(Plan_Id,Path,DateClose,BudCode,Reg,CBC,COSGU,DebBeg,CreBeg)"),
               QStringLiteral("SELECT ") + Q(CurrentPlanId()) + QLatin1Char(',') + Q(Path) + QLatin1Char(',') + SqlDateLiteral(OpeningBalanceDate()) +
                   QStringLiteral(",s.BudCode,s.Reg,s.CBC,'',s.DebBeg,s.CreBeg FROM ") + work + QStringLiteral(" s"),
               QStringLiteral("WHERE NOT EXISTS(SELECT 1 FROM buhost o WHERE ") + own + QStringLiteral(" AND ") + match + QStringLiteral(");"),
               QStringLiteral("DROP TABLE ") + work + QLatin1Char(';')});
}

}  // namespace

void RebuildCbcTotals(TAmbQuery* Query, const QString& Path) {
  RunInTransaction(Query, [&] { RebuildCbcTotalsSql(Query, Path); });
}

void MoveBalanceToHeadCentre(TAmbQuery* Query, int Id) {
  RunInTransaction(Query, [&] {
    Query->Close();
    // The row stays locked until the transaction ends, so its centre and sums cannot change
    // between this read and the merge.
    RunQueryLines(Query, true, {QStringLiteral("SELECT Path, BudCode, COALESCE(Reg,0) AS Reg FROM buhost WHERE Id=") + SqlIntStr(Id) +
                                QStringLiteral(" FOR UPDATE")});
    if (Query->IsEmpty()) throw EBuhException(QStringLiteral("Не могу прочитать запись!"));
    const QString path = Query->FieldByName(QStringLiteral("Path"))->AsString();
    // Kept before the update overwrites Reg: the last DELETE needs it to find the CBC row left
    // behind.
    const int oldReg = Query->FieldByName(QStringLiteral("Reg"))->AsInteger();
    Query->Close();
    const QString id = SqlIntStr(Id);
    const QString head = SqlIntStr(kHeadCouNo);
    // The part of the key that both DELETEs and the merge share; each adds its own test of COSGU
    // and centre. IS NOT DISTINCT FROM makes two null budgets or dates equal.
    const QString same = QStringLiteral("o.Plan_Id=c.Plan_Id AND o.Path=c.Path AND o.BudCode IS NOT DISTINCT FROM c.BudCode"
                                        " AND COALESCE(o.CBC,'')=COALESCE(c.CBC,'') AND o.DateClose IS NOT DISTINCT FROM c.DateClose");
    // The order matters: the head row's sums are added while that row still exists, and only then
    // is it deleted. With 40 debit at centre 7 and 100 debit at the head centre, the moved row
    // becomes 140 and the old head row goes. Without a head row the first UPDATE matches nothing,
    // and the third statement sets the centre. By the first DELETE the moved row may itself stand
    // at the head centre, so o.Id<>c.Id keeps it from being deleted.
    Exec(Query,
         {QStringLiteral("UPDATE buhost c SET Reg=") + head +
              QStringLiteral(", DebBeg=COALESCE(c.DebBeg,0)+COALESCE(h.DebBeg,0), CreBeg=COALESCE(c.CreBeg,0)+COALESCE(h.CreBeg,0)"),
          QStringLiteral("FROM (SELECT o.Id, o.DebBeg, o.CreBeg FROM buhost o, buhost c WHERE c.Id=") + id + QStringLiteral(" AND ") + same +
              QStringLiteral(" AND COALESCE(o.COSGU,'')=COALESCE(c.COSGU,'') AND o.Reg=") + head + QStringLiteral(" AND o.Id<>c.Id LIMIT 1) h"),
          QStringLiteral("WHERE c.Id=") + id + QLatin1Char(';'),
          QStringLiteral("DELETE FROM buhost o USING buhost c WHERE c.Id=") + id + QStringLiteral(" AND ") + same +
              QStringLiteral(" AND COALESCE(o.COSGU,'')=COALESCE(c.COSGU,'') AND o.Reg=") + head + QStringLiteral(" AND o.Id<>c.Id;"),
          QStringLiteral("UPDATE buhost SET Reg=") + head + QStringLiteral(" WHERE Id=") + id + QLatin1Char(';'),
          // The old centre's CBC row goes with its last COSGU row of that CBC.
          QStringLiteral("DELETE FROM buhost o USING buhost c WHERE c.Id=") + id + QStringLiteral(" AND ") + same +
              QStringLiteral(" AND COALESCE(o.COSGU,'')='' AND COALESCE(o.Reg,0)=") + SqlIntStr(oldReg) +
              QStringLiteral(" AND NOT EXISTS(SELECT 1 FROM buhost r WHERE r.Plan_Id=c.Plan_Id AND r.Path=c.Path"
                             " AND r.BudCode IS NOT DISTINCT FROM c.BudCode AND COALESCE(r.CBC,'')=COALESCE(c.CBC,'')"
                             " AND r.DateClose IS NOT DISTINCT FROM c.DateClose AND COALESCE(r.COSGU,'')<>'' AND COALESCE(r.Reg,0)=") +
              SqlIntStr(oldReg) + QStringLiteral(");")});
    // The rebuild covers every centre of the path, so both the centre that lost the row and the
    // head centre get new totals.
    RebuildCbcTotalsSql(Query, path);
  });
}

// Inside NOT EXISTS the inner o hides the outer one, so the test is about the whole selection, not
// one row: a single snapshot row under the same condition means that nothing is added.
void TakeCbcSnapshot(TAmbQuery* Query, const QString& CouCond) {
  QString cond = PlanIdCondSql(QStringLiteral("o.Plan_Id")) + QStringLiteral(" AND COALESCE(o.CBC,'')<>'' AND ") +
                 OpeningDateCond(QStringLiteral("o.DateClose"));
  if (!CouCond.isEmpty()) cond += QStringLiteral(" AND ") + CouCond;
  // Two first openings at once both pass NOT EXISTS; the unique Id_Ost lets only one row in.
  Exec(Query, {QStringLiteral("INSERT INTO TempCbcCng(Id_Ost,Path,Cbc) SELECT o.Id, o.Path, o.CBC FROM buhost o"),
               QStringLiteral("WHERE ") + cond,
               QStringLiteral("AND NOT EXISTS(SELECT 1 FROM TempCbcCng t JOIN buhost o ON o.Id=t.Id_Ost WHERE ") + cond + QLatin1Char(')'),
               QStringLiteral("ON CONFLICT (Id_Ost) DO NOTHING")});
}

void ReplaceBalanceCbc(TAmbQuery* Query, const QList<int>& Ids, const QString& NewCbc) {
  if (Ids.isEmpty()) return;
  QStringList keys;
  for (int id : Ids) keys << QString::number(id);
  // The keys travel as one array parameter, 3 and 7 as {3,7}, so the statement text is the same
  // for any number of rows.
  const QString array = QLatin1Char('{') + keys.join(QLatin1Char(',')) + QLatin1Char('}');
  auto run = [&](const QString& Sql) {
    Query->Close();
    Query->SetParamCheck(true);
    Query->SQL().Assign(QStringList{Sql});
    Query->SetParamValue(QStringLiteral("Cbc"), Variant(NewCbc));
    Query->SetParamValue(QStringLiteral("Ids"), Variant(array));
    Query->ExecSQL();
    Query->SetParamCheck(false);
  };
  RunInTransaction(Query, [&] {
    run(QStringLiteral("UPDATE buhost SET CBC=COALESCE(CAST(:Cbc AS VARCHAR),'') WHERE Id = ANY(CAST(:Ids AS INTEGER[]))"));
    // Only NewCbc changes here; the code remembered in Cbc stays. A balance row without a snapshot
    // row gets none.
    run(QStringLiteral("UPDATE TempCbcCng SET NewCbc=COALESCE(CAST(:Cbc AS VARCHAR),'') WHERE Id_Ost = ANY(CAST(:Ids AS INTEGER[]))"));
  });
}
