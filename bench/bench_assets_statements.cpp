// The turnover, wear and availability-and-movement statements of the asset register for one year over 50,000 cards with ten
// years of monthly snapshots (6,000,000 rows), a receipt line per card and 30,000 lines in the
// year (transfers between subdivisions, revaluations and write-offs): each built to its grouped
// result, beside bare SQL, interleaved, median of 5: the turnover's gives the statement's rows
// (checked row by row first), the wear's too.
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AssetsSettings.h"
#include "BenchCluster.h"
#include "BenchMain.h"
#include "BuhSection.h"
#include "FormFltAvailability.h"
#include "FormFltTurn.h"
#include "MonthYearEdit.h"
#include "ProgramBench.h"
#include "QueryUtils.h"
#include "RepLoss.h"
#include "Verdict.h"

#include <QtWidgets/QApplication>
#include <cstdio>
#include <stdexcept>

namespace {

// Times three asset register statements against hand-written SQL over one generated set of data.
// FixtureSql fills the tables, the Bare functions give the comparison queries, and main sets up
// each report object, builds its statement and hands both sides to Judge as callables. The
// turnover and wear results first go through CheckSameRows, so the column names, row order and
// dates in their bare SQL have to change together with the statements. On the statement side each
// timed run closes its result and drops the named work table, if it has one, before the next
// build.
constexpr int kCards = 50000;
// The snapshots start in January 2015, so 120 months end in December 2024, the last month of the
// year reported. The cut at m < 114 in the fixture is tied to this: month 113 is June 2024, where
// the written-off cards stop. That leaves 49,000 * 120 + 1,000 * 114 = 5,994,000 snapshot rows.
constexpr int kMonths = 120;

// Remainders of the card number decide its values, so the card, its snapshots and its receipt
// agree without lookups: card 8 has account 101.8, subdivision 9, person 9 and cost 1080 in all
// three. Documents 1 to 500 are receipts, 501 to 600 write-offs and 601 to 900 transfers. A
// receipt document takes a hundred cards, so card 50,000 lands in document 500, and a larger
// kCards would run into the write-off documents. There are 51 subdivisions because a card of
// subdivision 50 moves to 51.
QString FixtureSql() {
  // Transfers pick card 1 + 7n % 50000. As 7 shares no factor with 50,000, the 30,000 values of n
  // give different cards and no card moves twice; a kCards divisible by 7 could repeat them. n = 7
  // gives card 50, a written-off one, which the join drops. Card 8 goes from subdivision 9 to 10
  // at the same cost; card 15 stays in 16 and rises from 1150 to 1250. The remainder signs need
  // the space after them, because arg treats a percent sign followed by a digit as a placeholder.
  return QStringLiteral(
             // The names the statements group by: one centre, a budget, 51 subdivisions, 200 persons.
             "INSERT INTO AmbReg (Id, Name) VALUES (20, 'Центр 20') ON CONFLICT DO NOTHING;"
             "INSERT INTO BuhSrcFin (Id, Name) VALUES (5, 'Бюджет 5') ON CONFLICT DO NOTHING;"
             "INSERT INTO subdivision (keysbd, name) SELECT s, 'Подразделение ' || s FROM generate_series(1, 51) s ON CONFLICT DO NOTHING;"
             "INSERT INTO Employee (keyemp, family, Name, Patronymic) SELECT e, 'Фамилия' || e, 'Имя', 'Отчество' FROM generate_series(1, 200) e"
             " ON CONFLICT DO NOTHING;"
             "INSERT INTO MFCard (OfcKey, OfcNum, InvNum, Name, BegDate, ActMY, Account, SbdCode, EmpCode, Cost, Loss, LastSum, FlgExit,"
             " ExitMY, Place, Plan_Id, Reg, BudCode)"
             " SELECT i, i, 'И' || i, 'Карточка ' || i, timestamp '2015-01-10', timestamp '2015-01-01', '101.' || (i % 10), 1 + i % 50,"
             " 1 + i % 200, 1000 + (i % 977) * 10, 0, 0, CASE WHEN i % 50 = 0 THEN 1 ELSE 0 END,"
             " CASE WHEN i % 50 = 0 THEN timestamp '2024-06-01' END, '04', 'P1', 20, 5 FROM generate_series(1, %1) i;"
             "INSERT INTO MfMoveDoc (i_key, FlgDir, DocDate, DocMY, Plan_Id, Reg)"
             " SELECT d, CASE WHEN d <= 500 THEN 1 WHEN d <= 600 THEN 3 ELSE 2 END,"
             " CASE WHEN d <= 500 THEN timestamp '2015-01-10' ELSE timestamp '2024-01-05' + (d % 330) * interval '1 day' END,"
             " date_trunc('month', CASE WHEN d <= 500 THEN timestamp '2015-01-10' ELSE timestamp '2024-01-05' + (d % 330) * interval '1 day' END),"
             " 'P1', 20 FROM generate_series(1, 900) d;"
             // The receipts, a hundred cards to a document.
             "INSERT INTO MFMove (FlgDir, DocCode, DocDate, DocMY, OfcCode, OfcNum, Name, KrAccount, KrSbdCode, KrEmpCode, KrCost, KrLoss,"
             " KrBudCode, KrPlace)"
             " SELECT 1, 1 + (i - 1) / 100, timestamp '2015-01-10', timestamp '2015-01-01', i, i, 'Карточка ' || i, '101.' || (i % 10),"
             " 1 + i % 50, 1 + i % 200, 1000 + (i % 977) * 10, 0, 5, '04' FROM generate_series(1, %1) i;"
             // The write-offs of the cards ended in June.
             "INSERT INTO MFMove (FlgDir, DocCode, DocDate, DocMY, OfcCode, OfcNum, Name, DbAccount, DbSbdCode, DbEmpCode, DbCost, DbLoss,"
             " KrLoss, DbBudCode, DbPlace)"
             " SELECT 3, 501 + (i / 50) % 100, timestamp '2024-06-10', timestamp '2024-06-01', i, i, 'Карточка ' || i, '101.' || (i % 10),"
             " 1 + i % 50, 1 + i % 200, 1000 + (i % 977) * 10, 500, 500, 5, '04' FROM generate_series(50, %1, 50) i;"
             // Transfers to the next subdivision, and revaluations of one card in three.
             "INSERT INTO MFMove (FlgDir, DocCode, DocDate, DocMY, OfcCode, OfcNum, Name, DbAccount, KrAccount, DbSbdCode, KrSbdCode,"
             " DbEmpCode, KrEmpCode, DbCost, KrCost, DbLoss, KrLoss, DbBudCode, KrBudCode, DbPlace, KrPlace)"
             " SELECT 2, d.i_key, d.DocDate, d.DocMY, c.i, c.i, 'Карточка ' || c.i, '101.' || (c.i % 10), '101.' || (c.i % 10),"
             " 1 + c.i % 50, CASE WHEN c.i % 3 = 0 THEN 1 + c.i % 50 ELSE 2 + c.i % 50 END, 1 + c.i % 200, 1 + c.i % 200,"
             " 1000 + (c.i % 977) * 10, 1000 + (c.i % 977) * 10 + CASE WHEN c.i % 3 = 0 THEN 100 ELSE 0 END, 400, 400, 5, 5, '04', '04'"
             " FROM generate_series(1, 30000) g(n) JOIN MfMoveDoc d ON d.i_key = 601 + g.n % 300"
             " JOIN LATERAL (SELECT 1 + (g.n * 7) % %1 AS i) c ON c.i % 50 <> 0;"
             // Ten years of snapshots.
             "INSERT INTO MFLoss (OfcCode, OfcNum, Name, CalcMY, Account, SbdCode, EmpCode, Cost, Loss, LastSum, FlgExit, Place)"
             " SELECT i, i, 'Карточка ' || i, timestamp '2015-01-01' + m * interval '1 month', '101.' || (i % 10), 1 + i % 50, 1 + i % 200,"
             " 1000 + (i % 977) * 10, m * 4, 4, 0, '04'"
             " FROM generate_series(1, %1) i, generate_series(0, %2 - 1) m"
             " WHERE i % 50 <> 0 OR m < 114;"
             "ANALYZE MFCard; ANALYZE MFMove; ANALYZE MfMoveDoc; ANALYZE MFLoss;")
      .arg(kCards)
      .arg(kMonths);
}

// The turnover statement's rows, written plainly: the start from the snapshot of January (the
// cards of this register all have one), the lines of the year by side (receipts and transfers in
// with their credit side, write-offs and transfers out with their debit side; a row with no line
// of a kind has no sum of it, as the statement shows it), named, summed per
// row of the statement and rolled up to the groups of more than one row and the total, in the
// statement's order.
QString BareTurnoverSql() {
  // Three branches feed x: the January snapshot, the credit side of lines coming in and the debit
  // side of lines going out. A branch gives NULL, not 0, for the columns it has nothing for, so a
  // sum without lines stays NULL and only the end figures read it as 0. Transferred card 8 gives
  // two rows: subdivision 9 with 1080 at the start, 1080 out and 0 at the end, and subdivision 10
  // with 1080 in and at the end. GROUPING in the sort puts each subtotal after the rows it adds
  // up.
  return QStringLiteral(
      "WITH d AS (SELECT r.Name RegName, x.OfcNum, x.InvNum, x.Name, s.Name SbdName, e.family||' '||e.Name||' '||e.Patronymic EmpName,"
      " b.Name BudName, x.Account, x.Cbc, SUM(bc) bc, SUM(bs) bs, SUM(ic) ic, SUM(isum) isum, SUM(oc) oc, SUM(os) os FROM ("
      " SELECT c.Reg, l.OfcNum, c.InvNum, l.Name, l.SbdCode sbd, l.EmpCode emp, c.BudCode bud, l.Account, COALESCE(l.Cbc,'') Cbc,"
      "  1 bc, l.Cost bs, NULL::int ic, NULL::numeric isum, NULL::int oc, NULL::numeric os FROM MFLoss l JOIN MFCard c ON c.OfcKey=l.OfcCode"
      "  WHERE l.CalcMY>='2024-01-01' AND l.CalcMY<'2024-02-01' AND c.Plan_Id='P1'"
      " UNION ALL SELECT c.Reg, m.OfcNum, c.InvNum, m.Name, m.KrSbdCode, m.KrEmpCode, m.KrBudCode, m.KrAccount, COALESCE(m.KrCbc,''),"
      "  NULL, NULL, 1, m.KrCost, NULL, NULL FROM MFMove m JOIN MFCard c ON c.OfcKey=m.OfcCode"
      "  WHERE m.FlgDir IN (1,2) AND m.DocMY>='2024-01-01' AND m.DocMY<'2025-01-01' AND c.Plan_Id='P1'"
      " UNION ALL SELECT c.Reg, m.OfcNum, c.InvNum, m.Name, m.DbSbdCode, m.DbEmpCode, m.DbBudCode, m.DbAccount, COALESCE(m.DbCbc,''),"
      "  NULL, NULL, NULL, NULL, 1, m.DbCost FROM MFMove m JOIN MFCard c ON c.OfcKey=m.OfcCode"
      "  WHERE m.FlgDir IN (2,3) AND m.DocMY>='2024-01-01' AND m.DocMY<'2025-01-01' AND c.Plan_Id='P1') x"
      " LEFT JOIN AmbReg r ON r.Id=x.Reg LEFT JOIN subdivision s ON s.keysbd=x.sbd LEFT JOIN Employee e ON e.keyemp=x.emp"
      " LEFT JOIN BuhSrcFin b ON b.Id=x.bud"
      " GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9)"
      " SELECT RegName, OfcNum, InvNum, Name, SbdName, EmpName, BudName, Account, Cbc gCbc, SUM(bc) BegCnt, SUM(bs) BegCost,"
      " SUM(ic) InCnt, SUM(isum) InCost, SUM(oc) OutCnt, SUM(os) OutCost, SUM(COALESCE(bc,0)+COALESCE(ic,0)-COALESCE(oc,0)) EndCnt,"
      " SUM(COALESCE(bs,0)+COALESCE(isum,0)-COALESCE(os,0)) EndCost FROM d"
      " GROUP BY ROLLUP (RegName, OfcNum, InvNum, Name, SbdName, EmpName, BudName, Account, Cbc)"
      " HAVING GROUPING(Cbc)=0 OR GROUPING(RegName)=1 OR COUNT(*)>1"
      " ORDER BY GROUPING(RegName), RegName NULLS FIRST, GROUPING(OfcNum), OfcNum NULLS FIRST, GROUPING(InvNum), upper(InvNum) NULLS FIRST,"
      " GROUPING(Name), upper(Name) NULLS FIRST, GROUPING(SbdName), upper(SbdName) NULLS FIRST, GROUPING(EmpName), upper(EmpName) NULLS FIRST,"
      " GROUPING(BudName), upper(BudName) NULLS FIRST, GROUPING(Account), upper(Account) NULLS FIRST, GROUPING(Cbc), upper(Cbc) NULLS FIRST");
}

// The statement's rows against the bare statement's, or the comparison means nothing.
void CheckSameRows(const QString& What, TDataSet* Shown, const QString& Database, const QString& BareSql, const QString& Last,
                   const QStringList& Sums) {
  // Only the last grouping column and the sums are asked of each result, under the same names, so
  // the bare SQL has to alias its columns as the statement does. The names and numbers of the
  // cards do not take part, which makes the order of the rows matter.
  const QStringList shown = amb::bench::RowsText(Shown, QStringList{Last} + Sums);
  TAmbQuery b;
  b.SetDatabaseName(Database);
  RunQueryLines(&b, true, {BareSql});
  const QStringList hand = amb::bench::RowsText(&b, QStringList{Last} + Sums);
  // Both results are held as text by now, so the query can close before they are compared.
  b.Close();
  // The namespace has to be spelled out: a plain call would find the function it stands in, which
  // takes other arguments.
  amb::bench::CheckSameRows(What, shown, hand);
}

// The wear statement's rows, written plainly: the lines of the year with their attribute change,
// the year's snapshots (the start, the charges, the end month) and the lines by side summed per
// card and attribute set, the end wear worked out, named, summed per row of the statement and
// rolled up to the groups of more than one row, the total adding the rows brought to kopecks, in
// the statement's order.
QString BareWearSql() {
  // chg is 1 when a line changes one of the listed attributes; the budget code is not among them.
  // Such a transfer leaves one attribute set and enters another, while a revaluation stays in one.
  // el gathers wear with a minus sign, so the end wear is bl - el: card 1 has 476 in its December
  // snapshot and -4 for the charge, giving 480, and 1010 - 480 = 530 is left. If bl + ls - ol
  // equals es while el differs from bl + es, es itself is taken and nothing is left. The total is
  // a separate SELECT because it adds rounded rows.
  return QStringLiteral(
      "WITH mv AS (SELECT m.*, CASE WHEN COALESCE(m.KrSbdCode,0)<>COALESCE(m.DbSbdCode,0) OR"
      " COALESCE(m.KrEmpCode,0)<>COALESCE(m.DbEmpCode,0) OR COALESCE(m.KrAnlCode,0)<>COALESCE(m.DbAnlCode,0) OR"
      " COALESCE(m.KrLosCode,0)<>COALESCE(m.DbLosCode,0) OR COALESCE(m.KrEqpCode,0)<>COALESCE(m.DbEqpCode,0) OR"
      " COALESCE(m.KrAmrCode,0)<>COALESCE(m.DbAmrCode,0) OR COALESCE(m.KrAmrGroup,0)<>COALESCE(m.DbAmrGroup,0) OR"
      " COALESCE(m.KrCbc,'')<>COALESCE(m.DbCbc,'') OR COALESCE(m.KrAccount,'')<>COALESCE(m.DbAccount,'') THEN 1 ELSE 0 END"
      " chg FROM MFMove m JOIN MfMoveDoc d ON d.i_key=m.DocCode WHERE m.DocMY>='2024-01-01' AND m.DocMY<'2025-01-01' AND"
      " d.Plan_Id='P1'), r0 AS (SELECT k, bud, sbd, emp, acc, anl, los, eqp, amr, cbc, grp, SUM(ls) ls, SUM(bc) bc, SUM(bs)"
      " bs, SUM(ic) ic, SUM(isum) isum, SUM(oc) oc, SUM(os) os, SUM(ol) ol, SUM(ec) ec, SUM(es) es, SUM(bl) bl, SUM(el) el"
      " FROM ( SELECT l.OfcCode k, c.BudCode bud, l.SbdCode sbd, l.EmpCode emp, l.Account acc, l.AnlCode anl, l.LosCode los,"
      " l.EqpCode eqp, l.AmrCode amr, COALESCE(l.Cbc,'') cbc, l.AmrGroup grp, l.LastSum ls, CASE WHEN l.CalcMY<'2024-02-01'"
      " AND COALESCE(l.FlgExit,0)=0 THEN 1 END bc, CASE WHEN l.CalcMY<'2024-02-01' AND COALESCE(l.FlgExit,0)=0 THEN l.Cost"
      " END bs, NULL::int ic, NULL::numeric isum, NULL::int oc, NULL::numeric os, NULL::numeric ol, CASE WHEN"
      " l.CalcMY<'2024-02-01' AND COALESCE(l.FlgExit,0)=0 THEN 1 END ec, CASE WHEN l.CalcMY<'2024-02-01' AND"
      " COALESCE(l.FlgExit,0)=0 THEN COALESCE(l.Cost,0) END es, CASE WHEN l.CalcMY>='2024-12-01' THEN l.Loss END bl, CASE"
      " WHEN l.CalcMY>='2024-12-01' THEN -l.LastSum END el FROM MFLoss l JOIN MFCard c ON c.OfcKey=l.OfcCode WHERE"
      " l.CalcMY>='2024-01-01' AND l.CalcMY<'2025-01-01' AND c.Plan_Id='P1' UNION ALL SELECT m.OfcCode, m.KrBudCode,"
      " m.KrSbdCode, m.KrEmpCode, m.KrAccount, m.KrAnlCode, m.KrLosCode, m.KrEqpCode, m.KrAmrCode, COALESCE(m.KrCbc,''),"
      " m.KrAmrGroup, CASE WHEN m.FlgDir=1 THEN m.KrLoss WHEN m.FlgDir<>1 AND m.DbLoss<>m.KrLoss THEN m.KrLoss-m.DbLoss END,"
      " NULL, NULL, CASE WHEN m.FlgDir=1 OR (m.FlgDir=2 AND m.chg=1) THEN 1 END, CASE WHEN m.FlgDir=1 OR (m.FlgDir=2 AND"
      " m.chg=1) THEN m.KrCost END, NULL, NULL, NULL, CASE WHEN m.FlgDir=1 OR (m.FlgDir=2 AND m.chg=1) THEN 1 ELSE 0 END,"
      " CASE WHEN m.FlgDir=1 OR (m.FlgDir=2 AND m.chg=1) THEN COALESCE(m.KrCost,0) ELSE 0 END, NULL, CASE WHEN m.FlgDir=1 OR"
      " (m.FlgDir=2 AND m.chg=1) THEN -m.KrLoss WHEN m.FlgDir<>1 AND m.chg=0 AND COALESCE(m.DbLoss,0)<>COALESCE(m.KrLoss,0)"
      " THEN m.DbLoss-m.KrLoss END FROM mv m WHERE m.FlgDir=1 OR (m.FlgDir=2 AND m.chg=1) OR (m.FlgDir<>1 AND"
      " m.DbLoss<>m.KrLoss) OR (m.FlgDir<>1 AND m.chg=0 AND COALESCE(m.DbLoss,0)<>COALESCE(m.KrLoss,0)) UNION ALL SELECT"
      " m.OfcCode, m.DbBudCode, m.DbSbdCode, m.DbEmpCode, m.DbAccount, m.DbAnlCode, m.DbLosCode, m.DbEqpCode, m.DbAmrCode,"
      " COALESCE(m.DbCbc,''), m.DbAmrGroup, NULL, NULL, NULL, CASE WHEN m.chg=0 AND m.FlgDir=2 THEN 1 END, CASE WHEN m.chg=0"
      " AND m.FlgDir=2 THEN m.KrCost END, 1, m.DbCost, CASE WHEN m.FlgDir=3 THEN m.KrLoss END, CASE WHEN m.chg=0 AND"
      " m.FlgDir=2 THEN 0 ELSE -1 END, CASE WHEN m.chg=0 AND m.FlgDir=2 THEN COALESCE(m.KrCost,0) ELSE 0"
      " END-COALESCE(m.DbCost,0), NULL, CASE WHEN m.chg=0 AND m.FlgDir=2 THEN NULL ELSE m.DbLoss END FROM mv m WHERE"
      " (m.FlgDir=2 AND m.chg=1) OR m.FlgDir=3 OR (m.FlgDir=2 AND m.chg=0 AND COALESCE(m.KrCost,0)<>COALESCE(m.DbCost,0))) x"
      " GROUP BY k, bud, sbd, emp, acc, anl, los, eqp, amr, cbc, grp), r AS (SELECT c.Reg reg, r0.k, c.Name name, c.OfcNum"
      " num, c.InvNum inv, r0.bud, r0.sbd, r0.emp, r0.acc, r0.anl, r0.los, r0.eqp, r0.amr, r0.cbc, r0.grp, ls, bc, bs, ic,"
      " isum, oc, os, ol, ec, es, bl, el FROM r0 LEFT JOIN MFCard c ON c.OfcKey=r0.k), w AS (SELECT r.*, CASE WHEN"
      " COALESCE(el,0)<>COALESCE(bl,0)+COALESCE(es,0) AND COALESCE(bl,0)+COALESCE(ls,0)-COALESCE(ol,0)=COALESCE(es,0) THEN"
      " COALESCE(es,0) ELSE COALESCE(bl,0)-COALESCE(el,0) END e FROM r), d AS (SELECT g.Name RegName, w.num, w.inv, w.name,"
      " s.Name SbdName, p.family||' '||p.Name||' '||p.Patronymic EmpName, b.Name BudName, w.acc, w.cbc, w.anl, w.los, w.eqp,"
      " w.amr, a.Name GrpName, SUM(ls) ls, SUM(bc) bc, SUM(bs) bs, SUM(ic) ic, SUM(isum) isum, SUM(oc) oc, SUM(os) os,"
      " SUM(ec) ec, SUM(es) es, SUM(bl) bl, SUM(ol) ol, SUM(e) el, SUM(COALESCE(es,0)-e) ost FROM w LEFT JOIN AmbReg g ON"
      " g.Id=w.reg LEFT JOIN subdivision s ON s.keysbd=w.sbd LEFT JOIN Employee p ON p.keyemp=w.emp LEFT JOIN BuhSrcFin b ON"
      " b.Id=w.bud LEFT JOIN MfAmrGroups a ON a.Id=w.grp GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 HAVING"
      " SUM(ls)<>0 OR SUM(bc)<>0 OR SUM(bs)<>0 OR SUM(ic)<>0 OR SUM(isum)<>0 OR SUM(oc)<>0 OR SUM(os)<>0 OR SUM(ec)<>0 OR"
      " SUM(es)<>0 OR SUM(bl)<>0 OR SUM(ol)<>0 OR SUM(e)<>0 OR SUM(COALESCE(es,0)-e)<>0) SELECT * FROM (SELECT 0 tmp_last,"
      " GROUPING(num) g1, GROUPING(inv) g2, GROUPING(name) g3, GROUPING(SbdName) g4, GROUPING(EmpName) g5, GROUPING(BudName)"
      " g6, GROUPING(acc) g7, GROUPING(cbc) g8, GROUPING(anl) g9, GROUPING(los) g10, GROUPING(eqp) g11, GROUPING(amr) g12,"
      " GROUPING(GrpName) g13, CASE WHEN GROUPING(GrpName)=0 THEN 0 ELSE 1 END tmp_type, RegName, num gOfcNum, inv gInvNum,"
      " name gName, SbdName gSbdName, EmpName gEmpName, BudName gBudName, acc gAccount, cbc gCbc, anl gAnlCode, los"
      " gLosCode, eqp gEqpCode, amr gAmrCode, GrpName gGrpName, SUM(ls) sLossSum,SUM(bc) BegCnt,SUM(bs) sBegCost,SUM(ic)"
      " InCnt,SUM(isum) sInCost,SUM(oc) OutCnt,SUM(os) sOutCost,SUM(ec) EndCnt,SUM(es) sEndCost,SUM(bl) sBegLoss,SUM(ol)"
      " sOutLoss,SUM(el) sEndLoss,SUM(ost) sOstCost FROM d GROUP BY RegName, ROLLUP (num, inv, name, SbdName, EmpName,"
      " BudName, acc, cbc, anl, los, eqp, amr, GrpName) HAVING GROUPING(GrpName)=0 OR COUNT(*)>1 UNION ALL SELECT"
      " 1,1,1,1,1,1,1,1,1,1,1,1,1,1, 2,"
      " NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,SUM(ROUND(ls,2)),SUM(ROUND(bc,2)),SUM(ROUND(bs,2)),SUM(ROUND(ic,2)),SUM(ROUND(isum,2)),SUM(ROUND(oc,2)),SUM(ROUND(os,2)),SUM(ROUND(ec,2)),SUM(ROUND(es,2)),SUM(ROUND(bl,2)),SUM(ROUND(ol,2)),SUM(ROUND(el,2)),SUM(ROUND(ost,2))"
      " FROM d) t ORDER BY tmp_last, upper(RegName) NULLS FIRST, g1, gOfcNum NULLS FIRST, g2, upper(gInvNum) NULLS FIRST,"
      " g3, upper(gName) NULLS FIRST, g4, upper(gSbdName) NULLS FIRST, g5, upper(gEmpName) NULLS FIRST, g6, upper(gBudName)"
      " NULLS FIRST, g7, upper(gAccount) COLLATE \"default\" NULLS FIRST, g8, upper(gCbc) NULLS FIRST, g9, gAnlCode NULLS"
      " FIRST, g10, gLosCode NULLS FIRST, g11, gEqpCode NULLS FIRST, g12, gAmrCode NULLS FIRST, g13, upper(gGrpName) NULLS"
      " FIRST");
}

// The availability and movement by account, code and centre, written plainly: the January
// snapshot, the lines of the year and of December by side, the charges of the year and month.
QStringList BareAvailabilitySql() {
  // A transfer within one account at the same cost, such as card 8, adds nothing here. Card 15,
  // revalued in account 101.5, comes through the credit branch alone with 1250 in and 1150 out;
  // the debit branch takes write-offs and changes of account, so that 1150 is not counted twice.
  // im and om hold the December part of i and o. Card 1 brings 12 * 4 = 48 to the year's charges
  // in ly and 4 to the month's in lm.
  return amb::bench::BareIntoTable(QStringLiteral(
              "SELECT a, cbc, reg, SUM(b) b, SUM(i) i, SUM(im) im, SUM(o) o, SUM(om) om, SUM(ly) ly,"
              " SUM(lm) lm FROM ("
              " SELECT l.Account a, COALESCE(l.Cbc,'') cbc, c.Reg reg, l.Cost b, 0 i, 0 im, 0 o, 0 om, 0 ly, 0 lm FROM MFLoss l"
              "  LEFT JOIN MFCard c ON c.OfcKey=l.OfcCode WHERE l.CalcMY>='2024-01-01' AND l.CalcMY<'2024-02-01' AND c.Plan_Id='P1'"
              " UNION ALL SELECT m.KrAccount, COALESCE(m.KrCbc,''), d.Reg, 0, m.KrCost, CASE WHEN m.DocMY>='2024-12-01' THEN m.KrCost ELSE 0 END,"
              "  CASE WHEN m.FlgDir=2 AND m.KrAccount=m.DbAccount THEN m.DbCost ELSE 0 END,"
              "  CASE WHEN m.FlgDir=2 AND m.KrAccount=m.DbAccount AND m.DocMY>='2024-12-01' THEN m.DbCost ELSE 0 END, 0, 0"
              "  FROM MFMove m JOIN MfMoveDoc d ON d.i_key=m.DocCode WHERE m.DocMY>='2024-01-01' AND m.DocMY<'2025-01-01' AND d.Plan_Id='P1'"
              "  AND (m.FlgDir=1 OR (m.FlgDir=2 AND (m.KrAccount<>m.DbAccount OR m.KrCost<>m.DbCost)))"
              " UNION ALL SELECT m.DbAccount, COALESCE(m.DbCbc,''), d.Reg, 0, 0, 0, m.DbCost,"
              "  CASE WHEN m.DocMY>='2024-12-01' THEN m.DbCost ELSE 0 END, 0, 0"
              "  FROM MFMove m JOIN MfMoveDoc d ON d.i_key=m.DocCode WHERE m.DocMY>='2024-01-01' AND m.DocMY<'2025-01-01' AND d.Plan_Id='P1'"
              "  AND (m.FlgDir=3 OR (m.FlgDir=2 AND m.KrAccount<>m.DbAccount))"
              " UNION ALL SELECT l.Account, COALESCE(c.Cbc,''), c.Reg, 0, 0, 0, 0, 0, l.LastSum, 0 FROM MFLoss l"
              "  LEFT JOIN MFCard c ON c.OfcKey=l.OfcCode WHERE l.CalcMY>='2024-01-01' AND l.CalcMY<'2025-01-01' AND c.Plan_Id='P1'"
              " UNION ALL SELECT l.Account, COALESCE(l.Cbc,''), c.Reg, 0, 0, 0, 0, 0, 0, l.LastSum FROM MFLoss l"
              "  LEFT JOIN MFCard c ON c.OfcKey=l.OfcCode WHERE l.CalcMY>='2024-12-01' AND l.CalcMY<'2025-01-01' AND c.Plan_Id='P1'"
              ") s GROUP BY a, cbc, reg;"));
}

}  // namespace

int main(int argc, char** argv) {
  // The fixture numbers cards and documents from 1 and puts them all under plan P1, so it is
  // paired with Empty data: other rows under the same keys and plan would mix with these and
  // change the figures.
  const amb::bench::TBenchStart start{.Data = amb::bench::TBenchData::Empty, .OfficePlan = true, .Rows = FixtureSql()};
  return amb::bench::RunDatabaseBenchmark(argc, argv, start, [&](TAmbDatabase* db) {
    amb::bench::InstallProgramHooks();
    // CalcPeriod hands out a value kept outside this function, and it is set before any report
    // object is made. December 2024 is the last month that has snapshots.
    CalcPeriod() = TDateTime::EncodeDate(2024, 12, 1);
    std::printf("one year over %d cards, %d months of snapshots\n", kCards, kMonths);

    // Makes a callable that only executes the SQL lines, for the case where the bare side writes
    // to a table and there is no result to read. The turnover and wear need an open result and
    // have callables of their own.
    const auto bare = [&](const QStringList& Sql) {
      // The lines are copied into the callable, so it does not depend on how long the argument
      // lives. db is held by reference, which holds good because the callable is used up inside
      // the lambda that owns it.
      return [&db, Sql] {
        amb::bench::ExecLines(db->DatabaseName, Sql);
      };
    };

    TFormFltTurn turn;
    // Months are given by their first day. The bare SQL has the same year written in as literals,
    // from 2024-01-01 up to but not including 2025-01-01, so a new period has to be set in both
    // places.
    turn.BegMY->SetValue(TDateTime::EncodeDate(2024, 1, 1));
    turn.EndMY->SetValue(TDateTime::EncodeDate(2024, 12, 1));
    // The figures to compare, by column name; BareTurnoverSql ends its SELECT with these same
    // aliases.
    const QStringList turnSums{QStringLiteral("BegCnt"), QStringLiteral("BegCost"), QStringLiteral("InCnt"), QStringLiteral("InCost"),
                               QStringLiteral("OutCnt"), QStringLiteral("OutCost"), QStringLiteral("EndCnt"), QStringLiteral("EndCost")};
    // This build stands outside the timing, because the check needs a result that is still open to
    // read from.
    turn.PrepareQuery();
    // gCbc is the innermost column of the rollup, so it is rolled up to NULL in each subtotal and
    // in the total.
    CheckSameRows(QStringLiteral("turnover statement"), turn.Query.get(), db->DatabaseName, BareTurnoverSql(), QStringLiteral("gCbc"),
                  turnSums);
    // Closes the checked result, so that the first timed run starts in the same state as the later
    // ones.
    CloseDataSet(turn.Query.get());
    // The statement's callable goes first and the bare one second. Both close what they open, so
    // the runs can alternate without one side working beside an open result of the other.
    amb::bench::Judge(QStringLiteral("assets: turnover statement, one year, 50,000 cards"), amb::bench::kReportGoal,
                      [&] {
                        // The months set above stay in the object, so each run builds the same
                        // statement anew. Closing is part of the run, as it is on the bare side.
                        turn.PrepareQuery();
                        CloseDataSet(turn.Query.get());
                      },
                      [&] {
                        // A new query object in each run carries nothing over from the run before;
                        // making it is part of the measured time.
                        TAmbQuery b;
                        b.SetDatabaseName(db->DatabaseName);
                        // RunQueryLines leaves the result open, as CheckSameRows relies on, so the
                        // bare side too ends with a result set and not just with executed SQL.
                        RunQueryLines(&b, true, {BareTurnoverSql()});
                        b.Close();
                      });

    TRepLoss wear;
    // The same year as for the turnover. BareWearSql has it as literals and also singles out two
    // months: January for the opening count and cost, December for the wear at the end.
    wear.BegMY->SetValue(TDateTime::EncodeDate(2024, 1, 1));
    wear.EndMY->SetValue(TDateTime::EncodeDate(2024, 12, 1));
    // Clears up after one PrepareQuery. The check and the timed runs share it, so each build
    // starts from the same state.
    const auto dropWear = [&] {
      CloseDataSet(wear.Query.get());
      // The sign at the front is part of the name. MFMove without it is the table filled by the
      // fixture, and it has to stay, because the wear runs and the availability statement below
      // still read it.
      DropMfTable(db->DatabaseName, QStringLiteral("#MFMove"));
    };
    wear.PrepareQuery();
    // gGrpName is the innermost rollup column here. The 13 sums are all the figures of the bare
    // result; its g1 to g13 columns only serve the sort and are not compared. The total row takes
    // part as well, so the statement has to add rounded rows just as the bare SQL does.
    CheckSameRows(QStringLiteral("wear statement"), wear.Query.get(), db->DatabaseName, BareWearSql(), QStringLiteral("gGrpName"),
                  {QStringLiteral("sLossSum"), QStringLiteral("BegCnt"), QStringLiteral("sBegCost"), QStringLiteral("InCnt"),
                   QStringLiteral("sInCost"), QStringLiteral("OutCnt"), QStringLiteral("sOutCost"), QStringLiteral("EndCnt"),
                   QStringLiteral("sEndCost"), QStringLiteral("sBegLoss"), QStringLiteral("sOutLoss"), QStringLiteral("sEndLoss"),
                   QStringLiteral("sOstCost")});
    // Needed before the timing, since the first timed run calls PrepareQuery again on the same
    // object.
    dropWear();
    amb::bench::Judge(QStringLiteral("assets: wear statement, one year, 50,000 cards"), amb::bench::kReportGoal,
                      [&] {
                        wear.PrepareQuery();
                        // The cleanup counts in the statement's time, because it has to happen
                        // between any two builds.
                        dropWear();
                      },
                      [&] {
                        TAmbQuery b;
                        b.SetDatabaseName(db->DatabaseName);
                        RunQueryLines(&b, true, {BareWearSql()});
                        b.Close();
                      });

    TFormFltAvailability availability;
    // Only one month is set. The bare SQL covers the year from January to this month and gives
    // December columns of its own, so its literals follow from this date.
    availability.myDocMY->SetValue(TDateTime::EncodeDate(2024, 12, 1));
    amb::bench::Judge(QStringLiteral("assets: availability and movement statement, one year, 50,000 cards"), amb::bench::kReportGoal,
                      [&] {
                        // RunQueryScript is given nothing but the query object, so the script has
                        // to be built before it is called.
                        availability.BuildScript();
                        RunQueryScript(availability.Query.get(), true);
                        CloseDataSet(availability.Query.get());
                        // Comes last, after the result is closed, so that the next run can build
                        // again from a clear start.
                        DropMfTable(db->DatabaseName, QStringLiteral("#MF"));
                      },
                      bare(BareAvailabilitySql()));
  });
}
