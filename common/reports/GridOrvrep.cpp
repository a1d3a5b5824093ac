/*
 * Gathers the entries of the chosen accounts into a temporary table and shows them as a pivot,
 * with one sum column for each distinct key found there. RunOrvReports takes the settings from a
 * dialog into Params and reopens the window. PrepareQuery first lets BuildTable fill the table and
 * FKeys, and only then opens the query. BuildQuery and GetColumns both number the sum columns by
 * position in FKeys, so the two have to agree. Params.Detail, from 0 to 8, sets what a row is: a
 * correspondent at 0, otherwise an entry, an operation, a day or a longer period within an
 * account.
 */
#include "GridOrvrep.h"

#include "AccReportUtils.h"
#include "AmbApplication.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "FormFltOrv.h"
#include "GridPrintParms.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QComboBox>
#include <memory>

namespace OrvReportHooks {
// When set, it gets the built window in place of Execute, so the report is not run as a dialog.
std::function<void(TgridOrvrep& Window)> Shown;
std::function<bool(TFormFltOrv& Dialog)> Choose;
}  // namespace OrvReportHooks

namespace {

// Being temporary, the table is visible only to the database session that created it.
const QString kProv = QStringLiteral("tmp_OrvProv");

// Columns are named by position because an account path such as 60.01 is not a valid unquoted SQL
// name. With keys 60 and 62 the sums are Sum0 and Sum1.
QString SumField(int I) { return QStringLiteral("Sum") + QString::number(I); }

// The detail columns of a row, in the order of the result, with their types for the empty rows.
struct TDetailCol {
  // The output name of the column; GetColumns, SetupFields and the final ORDER BY refer to it.
  QString Name;
  // The PostgreSQL type put on the NULL that fills this column in header and total rows, so that
  // the UNION branches agree.
  QString Type;
};
// BuildQuery pairs this list by index with its own list of expressions, so both need the same
// length and order at every level. table_id and doc_id are not shown in the grid, but the final
// ORDER BY sorts by them and can use only result columns.
QList<TDetailCol> DetailCols(int D) {
  switch (D) {
    case 0: return {};
    case 1:
      return {{QStringLiteral("keyprov"), QStringLiteral("INT")},
              {QStringLiteral("datereg"), QStringLiteral("TIMESTAMP(0)")},
              {QStringLiteral("numdoc"), QStringLiteral("TEXT")},
              {QStringLiteral("comm"), QStringLiteral("TEXT")}};
    case 2:
      return {{QStringLiteral("datereg"), QStringLiteral("TIMESTAMP(0)")},
              {QStringLiteral("numdoc"), QStringLiteral("TEXT")},
              {QStringLiteral("comm"), QStringLiteral("TEXT")},
              {QStringLiteral("table_id"), QStringLiteral("TEXT")},
              {QStringLiteral("doc_id"), QStringLiteral("INT")}};
    case 3: return {{QStringLiteral("datereg"), QStringLiteral("TIMESTAMP(0)")}};
    default:
      return {{QStringLiteral("datereg"), QStringLiteral("TIMESTAMP(0)")}, {QStringLiteral("dateend"), QStringLiteral("TIMESTAMP(0)")}};
  }
}

}  // namespace

TgridOrvrep::TgridOrvrep(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("gridOrvrep"));
  qSelect->SetDatabaseName(BuhDatabaseName());
  SetActions(MakeActionSet({}));
  SetAutoWidth(true);
  if (auto* parms = dynamic_cast<TGridPrintParms*>(PrintParms)) {
    parms->DrawingType = 2;
    // The query already returns its total rows as data.
    parms->Totals.Enabled = false;
  }
  CollectActions();
  resize(900, 480);
}

TgridOrvrep::~TgridOrvrep() = default;

// PrepareQuery hands this list to the helper that runs BuildTable, so it has to name the table
// created there.
QStringList TgridOrvrep::WorkTables() { return {kProv}; }

// Cuts a path at its first dot: for 60.01 strpos gives 3, and the first two characters leave 60. A
// path without a dot is kept whole, since substr would otherwise get a length of -1.
QString TgridOrvrep::KorrExpr(const QString& Column) {
  return QStringLiteral("CASE WHEN strpos(") + Column + QStringLiteral(",'.')=0 THEN ") + Column + QStringLiteral(" ELSE substr(") + Column +
         QStringLiteral(",1,strpos(") + Column + QStringLiteral(",'.')-1) END");
}

// Maps a date to the first day of its period, so equal values can be grouped. At level 5, 25
// February falls in the last branch and becomes 1 February plus 20 days, the 21st. At level 7, 15
// May becomes 1 April.
QString TgridOrvrep::PeriodStartExpr(int Detail, const QString& Column) {
  const QString month = QStringLiteral("date_trunc('month',") + Column + QLatin1Char(')');
  switch (Detail) {
    // date_trunc's week begins on Monday whatever the server's first weekday.
    case 4: return QStringLiteral("date_trunc('week',") + Column + QLatin1Char(')');
    case 5:
      return QStringLiteral("CASE WHEN extract(day FROM ") + Column + QStringLiteral(")<11 THEN ") + month + QStringLiteral(" WHEN extract(day FROM ") +
             Column + QStringLiteral(")<21 THEN ") + month + QStringLiteral("+interval '10 day' ELSE ") + month + QStringLiteral("+interval '20 day' END");
    case 6: return month;
    case 7: return QStringLiteral("date_trunc('quarter',") + Column + QLatin1Char(')');
    case 8: return QStringLiteral("date_trunc('year',") + Column + QLatin1Char(')');
    // The day of an entry registered with a time of day.
    case 3: return QStringLiteral("date_trunc('day',") + Column + QLatin1Char(')');
    // Levels 0 to 2 keep the full timestamp, so at level 2 entries of one document with different
    // times form separate rows.
    default: return Column;
  }
}

// Column must already hold a start made by PeriodStartExpr for the same level, because the end is
// found by adding to it. At level 7, 1 April plus 3 months less a day gives 30 June. At level 5,
// 21 February runs to the 28th or 29th, while the 1st and 11th get 9 days more.
QString TgridOrvrep::PeriodEndExpr(int Detail, const QString& Column) {
  const auto dayBefore = [&](const char* Step) {
    return QStringLiteral("(") + Column + QStringLiteral("+interval '") + QLatin1String(Step) + QStringLiteral("'-interval '1 day')");
  };
  switch (Detail) {
    case 4: return QStringLiteral("(") + Column + QStringLiteral("+interval '6 day')");
    case 5:
      // The third decade ends with its month.
      return QStringLiteral("CASE extract(day FROM ") + Column + QStringLiteral(") WHEN 21 THEN date_trunc('month',") + Column +
             QStringLiteral(")+interval '1 month'-interval '1 day' ELSE ") + Column + QStringLiteral("+interval '9 day' END");
    case 6: return dayBefore("1 month");
    case 7: return dayBefore("3 month");
    case 8: return dayBefore("1 year");
    default: return QStringLiteral("NULL");
  }
}

// The text relies on the aliases Prv, Db and Cr, which the FROM clause in BuildTable has to
// provide. A zero code, an unset date or a blank place or user adds no condition.
QString TgridOrvrep::EntriesWhere() const {
  QStringList w{QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Prv.Plan_Id"))};
  if (Params.ZhoCode != 0) w << QStringLiteral("AND Prv.ZhoCode=") + SqlIntLiteral(Params.ZhoCode);
  // The bound is strict and lies on the following day, so an entry made at 18:00 on the last day
  // is still included.
  if (Params.DateEnd != TDateTime())
    w << QStringLiteral("AND Prv.DateReg<") + SqlDayAfterLiteral(Params.DateEnd);
  if (Params.DateBeg != TDateTime()) w << QStringLiteral("AND Prv.DateReg>=") + SqlDateLiteral(TDateTime(Params.DateBeg.DayNumber()));
  if (!Params.Place.trimmed().isEmpty()) w << QStringLiteral("AND Prv.Place=") + SqlStrLiteral(Params.Place.trimmed());
  if (!Params.Shuser.trimmed().isEmpty()) w << QStringLiteral("AND Prv.Shuser=") + SqlStrLiteral(Params.Shuser.trimmed());
  w << accrep::RptDelCond(QStringLiteral("Db")) + accrep::RptDelCond(QStringLiteral("Cr"));
  // With WithReg an entry needs exactly this code on its debit or credit side. Otherwise
  // CouCondition decides which codes belong, and an empty result means no restriction.
  if (Params.WithReg) {
    const QString r = SqlIntLiteral(Params.RegCode);
    w << QStringLiteral("AND ((Prv.DebReg=") + r + QStringLiteral(") OR (Prv.CreReg=") + r + QStringLiteral("))");
  } else {
    QString deb, cre;
    CouCondition(QString(), Params.RegCode, nullptr, deb, QStringLiteral("Prv.DebReg"));
    CouCondition(QString(), Params.RegCode, nullptr, cre, QStringLiteral("Prv.CreReg"));
    if (!deb.isEmpty()) w << QStringLiteral("AND ((") + deb + QStringLiteral(") OR (") + cre + QStringLiteral("))");
  }
  w << accrep::BudCond(QStringLiteral("Prv.BudCode"));
  return w.join(QLatin1Char(' '));
}

// Stores each entry under the listed account it was selected for, with its correspondent cut to
// the main account and its date already moved to the start of the period. A journal order selects
// by the credit side and takes the debit as correspondent; a statement does the reverse.
void TgridOrvrep::BuildTable(TAmbQuery* Query) {
  const QString base = Params.JournalOrder ? QStringLiteral("Cre") : QStringLiteral("Deb");
  const QString korr = Params.JournalOrder ? QStringLiteral("Deb") : QStringLiteral("Cre");
  accrep::Exec(Query, {QStringLiteral("CREATE TEMP TABLE ") + kProv + QStringLiteral("(base ") + accrep::PathType() + QStringLiteral(",korr ") +
                           accrep::PathType() +
                           QStringLiteral(",sumprv NUMERIC(19,4) NULL,keyprov INT NULL,datereg TIMESTAMP(0) NULL,numdoc TEXT NULL,comm TEXT NULL,"
                                          "table_id TEXT NULL,doc_id INT NULL)")});
  const QString where = EntriesWhere();
  // One statement per listed account; every step raises, so a failed one leaves no report.
  for (const QString& a : Params.Accounts) {
    const QString account = a.trimmed();
    // The first blank item ends the list: from "60,,62" only 60 is loaded. An empty list leaves
    // the table empty.
    if (account.isEmpty()) break;
    accrep::Exec(Query, {QStringLiteral("INSERT INTO ") + kProv + QStringLiteral("(base,korr,sumprv,keyprov,datereg,numdoc,comm,table_id,doc_id)"),
                         QStringLiteral("SELECT ") + SqlStrLiteral(account) + QLatin1Char(',') + KorrExpr(QStringLiteral("Prv.") + korr) +
                             QStringLiteral(",ROUND(Prv.SumPrv,2),Prv.KeyProv,") + PeriodStartExpr(Params.Detail, QStringLiteral("Prv.DateReg")) +
                             QStringLiteral(",Prv.NumDoc,Prv.Comm,Prv.Table_Id,Prv.Doc_Id"),
                         QStringLiteral("FROM BUHPROV Prv"),
                         QStringLiteral("LEFT OUTER JOIN buhplan Db ON Db.Plan_Id=Prv.Plan_Id AND Prv.Deb=Db.Path"),
                         QStringLiteral("LEFT OUTER JOIN buhplan Cr ON Cr.Plan_Id=Prv.Plan_Id AND Prv.Cre=Cr.Path"), where,
                         QStringLiteral("AND ") + AccOrSubAccCondSql(QStringLiteral("Prv.") + base, account)});
  }
  // The keys come from the loaded data, so a reopened report must not keep the old ones. At level
  // 0 the listed accounts become columns and the correspondents rows; at other levels it is the
  // other way round.
  FKeys.clear();
  const QString key = Params.Detail == 0 ? QStringLiteral("base") : QStringLiteral("korr");
  // The sort fixes the order of the columns from left to right.
  RunQueryLines(Query, true, {QStringLiteral("SELECT DISTINCT ") + key + QStringLiteral(" FROM ") + kProv + QStringLiteral(" ORDER BY 1")});
  for (Query->First(); !Query->Eof(); Query->Next()) FKeys << Query->Fields(0)->AsString().trimmed();
  Query->Close();
}

void TgridOrvrep::PrepareQuery() {
  accrep::BuildOnWorkTables(WorkTables(), [&](TAmbQuery* Query) {
    BuildTable(Query);
    // The number and titles of the sum columns follow FKeys, which BuildTable has just replaced,
    // so columns of an earlier run would not fit.
    SetRebuildColumns(true);
    PrepareAndOpenQuery();
  });
}

// Computes the body rows once in the CTE b and derives headers and totals from it by UNION ALL.
// The branches are matched by position, so a column added to one must be added to all at the same
// place.
void TgridOrvrep::BuildQuery() {
  TGridTools::BuildQuery();
  const int d = Params.Detail;
  const QList<TDetailCol> detail = DetailCols(d);
  // The pivot: one filtered sum per column key over the entries' narrow table.
  const QString keyCol = d == 0 ? QStringLiteral("p.base") : QStringLiteral("p.korr");
  QStringList sums, sumOfSums, nullSums, details, nullDetails;
  // A key without entries in a row gives NULL, not 0, since the filtered SUM then sees no rows.
  for (int i = 0; i < FKeys.size(); ++i) {
    // Money columns keep the entries' own type, so they show as money.
    sums << QStringLiteral("CAST(SUM(p.sumprv) FILTER (WHERE ") + keyCol + QLatin1Char('=') + SqlStrLiteral(FKeys[i]) +
                QStringLiteral(") AS NUMERIC(19,4)) AS ") + SumField(i);
    sumOfSums << QStringLiteral("CAST(SUM(") + SumField(i) + QStringLiteral(") AS NUMERIC(19,4))");
    nullSums << QStringLiteral("NULL::NUMERIC(19,4)");
  }
  // SumAll is taken straight from the entries and exists even when FKeys is empty, so the column
  // list never ends in a stray comma.
  sums << QStringLiteral("CAST(SUM(p.sumprv) AS NUMERIC(19,4)) AS SumAll");
  sumOfSums << QStringLiteral("CAST(SUM(SumAll) AS NUMERIC(19,4))");
  nullSums << QStringLiteral("NULL::NUMERIC(19,4)");
  for (const TDetailCol& c : detail) nullDetails << QStringLiteral("NULL::") + c.Type;
  QString from = QStringLiteral(" FROM ") + kProv + QStringLiteral(" p");
  QString group;
  switch (d) {
    case 0: break;
    case 1:
      details << QStringLiteral("p.keyprov") << QStringLiteral("p.datereg") << QStringLiteral("p.numdoc") << QStringLiteral("p.comm");
      group = QStringLiteral(" GROUP BY p.base,p.keyprov,p.datereg,p.numdoc,p.comm");
      break;
    // The subquery keeps one row per date, table and document, so joining it does not multiply the
    // sums. IS NOT DISTINCT FROM lets entries without a table or document id match too, where a
    // plain equals sign would drop their number and text.
    case 2:
      // An operation's number and text are those of its entry with the smallest key.
      from += QStringLiteral(" LEFT JOIN (SELECT DISTINCT ON (datereg,table_id,doc_id) datereg,table_id,doc_id,numdoc,comm FROM ") + kProv +
              QStringLiteral(" ORDER BY datereg,table_id,doc_id,keyprov) f ON f.datereg=p.datereg AND f.table_id IS NOT DISTINCT FROM p.table_id"
                             " AND f.doc_id IS NOT DISTINCT FROM p.doc_id");
      details << QStringLiteral("p.datereg") << QStringLiteral("f.numdoc") << QStringLiteral("f.comm") << QStringLiteral("p.table_id")
              << QStringLiteral("p.doc_id");
      group = QStringLiteral(" GROUP BY p.base,p.datereg,p.table_id,p.doc_id,f.numdoc,f.comm");
      break;
    case 3:
      details << QStringLiteral("p.datereg");
      group = QStringLiteral(" GROUP BY p.base,p.datereg");
      break;
    default:
      // The end is computed from p.datereg, which is also grouped by, so it needs no place of its
      // own in GROUP BY.
      details << QStringLiteral("p.datereg") << PeriodEndExpr(d, QStringLiteral("p.datereg"));
      group = QStringLiteral(" GROUP BY p.base,p.datereg");
  }
  QStringList names;
  for (const TDetailCol& c : detail) names << c.Name;
  QStringList sql;
  const auto join = [](const QStringList& L) { return L.isEmpty() ? QString() : L.join(QLatin1Char(',')) + QLatin1Char(','); };
  QStringList bodyCols;
  // The aliases carry over to the whole result, because a UNION takes its column names from the
  // first branch.
  for (int i = 0; i < details.size(); ++i) bodyCols << details[i] + QStringLiteral(" AS ") + names[i];
  if (d == 0) {
    // The sort key no is 0 for correspondents and 1 for the grand total, which puts the total
    // last. With no entries the total row still appears, with NULL sums, because an aggregate
    // without GROUP BY returns one row.
    sql << QStringLiteral("WITH b AS (SELECT 0 AS no,p.korr AS base,1 AS nobase,p.korr::TEXT AS Acc,") + sums.join(QLatin1Char(',')) + from +
               QStringLiteral(" GROUP BY p.korr)")
        << QStringLiteral("SELECT * FROM b")
        << QStringLiteral("UNION ALL SELECT 1,NULL,NULL,") + SqlStrLiteral(QStringLiteral("Итого")) + QLatin1Char(',') + sumOfSums.join(QLatin1Char(',')) +
               QStringLiteral(" FROM b")
        << QStringLiteral("ORDER BY no,base,nobase");
  } else {
    // Within an account nobase orders the rows: 0 is the header with the account in Acc, 1 the
    // detail rows, 2 the account total. The totals sum b, where headers are not included, so
    // nothing is counted twice.
    sql << QStringLiteral("WITH b AS (SELECT 0 AS no,p.base,1 AS nobase,NULL::TEXT AS Acc,") + join(bodyCols) + sums.join(QLatin1Char(',')) + from + group +
               QLatin1Char(')')
        << QStringLiteral("SELECT * FROM b")
        << QStringLiteral("UNION ALL SELECT 0,base,0,base,") + join(nullDetails) + nullSums.join(QLatin1Char(',')) + QStringLiteral(" FROM b GROUP BY base")
        << QStringLiteral("UNION ALL SELECT 0,base,2,") + SqlStrLiteral(QStringLiteral("Всего")) + QLatin1Char(',') + join(nullDetails) +
               sumOfSums.join(QLatin1Char(',')) + QStringLiteral(" FROM b GROUP BY base")
        << QStringLiteral("UNION ALL SELECT 1,NULL,NULL,") + SqlStrLiteral(QStringLiteral("Итого")) + QLatin1Char(',') + join(nullDetails) +
               sumOfSums.join(QLatin1Char(',')) + QStringLiteral(" FROM b")
        // Within an account the rows follow their dates and keys, so the order is repeatable.
        << QStringLiteral("ORDER BY no,base,nobase,datereg") + (d == 1 ? QStringLiteral(",keyprov") : d == 2 ? QStringLiteral(",table_id,doc_id") : QString());
  }
  qSelect->SQL().Assign(sql);
}

// The second part of each item must be a column name from BuildQuery. Levels 1 to 3 show one date,
// levels 4 to 8 a start and an end, and only levels 1 and 2 have document number and text.
void TgridOrvrep::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Счет;Acc;12");
  const int d = Params.Detail;
  if (d >= 1) List << (d <= 3 ? QStringLiteral("Дата;datereg;10") : QStringLiteral("Нач.дата;datereg;10"));
  if (d >= 4) List << QStringLiteral("Кон.дата;dateend;10");
  if (d == 1 || d == 2) List << QStringLiteral("Документ;numdoc;10") << QStringLiteral("Содержание операции;comm;30");
  for (int i = 0; i < FKeys.size(); ++i) List << FKeys[i] + QLatin1Char(';') + SumField(i) + QStringLiteral(";12");
  List << QStringLiteral("Итого;SumAll;14");
}

// Shows dates without the time, and blank in header and total rows, where they are NULL. FindField
// is checked because level 0 has no dates and levels 1 to 3 have no dateend.
void TgridOrvrep::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  for (const char* name : {"datereg", "dateend"})
    if (TField* f = DataSet->FindField(QLatin1String(name)))
      f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : F.AsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy")); };
}

// A name from the settings replaces the standard heading. GetGridTitle starts from this window
// title, so it depends on this having run.
void TgridOrvrep::AfterReopen() {
  TGridTools::AfterReopen();
  const QString period = PeriodText(false, Params.DateBeg, Params.DateEnd);
  QString t;
  if (!Params.Name.trimmed().isEmpty()) t = Params.Name.trimmed() + QLatin1Char(' ') + period;
  else t = (Params.JournalOrder ? QStringLiteral("Журнал-ордер ") : QStringLiteral("Ведомость ")) + period;
  if (CurrentBudCode() != 0) t += QStringLiteral("\n(") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(t);
}

void TgridOrvrep::GetGridTitle(QString& Text) {
  const QString accounts = Params.Accounts.join(QLatin1Char(','));
  Text = windowTitle() + QLatin1Char('\n') +
         (Params.JournalOrder ? QStringLiteral("С кредита сч. ") + accounts + QStringLiteral(" в дебет сч.")
                              : QStringLiteral("В дебет сч. ") + accounts + QStringLiteral(" с кредита сч."));
}

// Each pass uses a new dialog and a new window. Closing a report leads back to the dialog, and
// cancelling the dialog ends the loop.
void RunOrvReports(bool JournalOrder) {
  for (;;) {
    TFormFltOrv dialog(JournalOrder);
    if (!dialog.Run()) return;
    TgridOrvrep window;
    TOrvParams& p = window.Params;
    p.JournalOrder = JournalOrder;
    // The pointer comes from the dialog, which lives until the end of this pass.
    const TOrvFlt* flt = dialog.Flt();
    // A level outside 0 to 8 falls back to 0, so the default branches of the switches stand only
    // for the levels meant for them.
    p.Detail = flt->Detail >= 0 && flt->Detail <= 8 ? flt->Detail : 0;
    p.Accounts = flt->Accounts.split(QLatin1Char(','));
    p.ZhoCode = flt->ZhoCode;
    p.DateBeg = BuhState().ReportPeriodFrom;
    p.DateEnd = BuhState().ReportPeriodTo;
    p.Place = BuhState().BuhPlace;
    p.Shuser = BuhState().BuhUser;
    p.WithReg = dialog.WithReg() != 0;
    // Without an explicit choice the user's own code goes to CouCondition rather than into an
    // exact comparison.
    p.RegCode = p.WithReg ? dialog.RegCode() : OwnCouNo();
    if (flt->OrvCode != 0) p.Name = dialog.EOrv->currentText();
    try {
      // Built before it is shown: a failed step leaves no half-filled report behind.
      window.Reopen();
    } catch (const EAbort&) {
      // An abort leaves the loop and reaches the caller without a message.
      throw;
    } catch (const std::exception& e) {
      TAmbApplication::ShowException(e);
      // After any other error the message is shown, the window is dropped unshown and the dialog
      // opens again.
      continue;
    }
    if (OrvReportHooks::Shown) OrvReportHooks::Shown(window);
    else window.Execute();
  }
}
