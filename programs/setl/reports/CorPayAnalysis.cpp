/*
 * Builds a payer's statement of bills and payments as a list of SQL strings, runs it on the
 * caller's query and shows the rows in a grid. CorPayAnalysisSql collects sums into tmp_AnSaldo,
 * where Num tells the four kinds apart, and folds them into tmp_AnReport: one opening row, then
 * one row a month with a running saldo. The helpers only append text, so the order of their calls
 * is the order of clauses in each statement. RunCorPayAnalysis relies on the SELECT being the last
 * element of that list and runs it apart from the rest.
 */
#include "CorPayAnalysis.h"

#include "AmbError.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "GridPrintParms.h"
#include "GridTools.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "TempTableBuild.h"
#include "WindowActions.h"

namespace CorPayAnalysisHooks {
// An empty std::function tests as false, so without a hook RunCorPayAnalysis goes on to Execute.
std::function<void(TGridTools& Window)> Shown;
}  // namespace CorPayAnalysisHooks

namespace {

// Rows with a NULL reference or code are counted under 1 and 0. The order, reference then code,
// must match the (Spr,Code) column list of the INSERTs that use it.
const QString kPayer = QStringLiteral("COALESCE(Bil.SprPay,1),COALESCE(Bil.CodePay,0)");
// The same two expressions as in kPayer, in another order, which GROUP BY does not mind. The
// expressions themselves must stay identical in both, or the server refuses the SELECT for using
// ungrouped columns.
const QString kGroup = QStringLiteral("COALESCE(Bil.CodePay,0),COALESCE(Bil.SprPay,1)");

// The test for an empty name guards n[0], which must not be indexed in an empty string.
QString MonthNameNominativeCap(int M) {
  QString n = MonthNameNominative(M);
  if (!n.isEmpty()) n[0] = n[0].toUpper();
  return n;
}

TDateTime FirstDay(int Year, int Month) { return TDateTime::EncodeDate(Year, Month, 1); }
TDateTime LastDay(int Year, int Month) { return TDateTime::EncodeDate(Year, Month, DaysOfMonth(Year, Month)); }

// Opens the WHERE, so it has to come before every helper that adds an AND line. Direction 0 also
// takes rows whose FlgDir is NULL; any other Direction takes rows with a nonzero FlgDir and leaves
// NULL out, so 1 and 2 select the same rows.
void CommonHead(QStringList& SQL, int Direction) {
  SQL << QStringLiteral("WHERE ") + (Direction == 0 ? QStringLiteral("COALESCE(Bil.FlgDir,0)=0") : QStringLiteral("Bil.FlgDir<>0"));
}

// A PlaceCond of blanks alone counts as empty, since "AND Bil.Place" with nothing after it would
// not parse.
void CommonTail(QStringList& SQL, int PaySpr, int PayCode, const QString& PlaceCond) {
  if (!PlaceCond.trimmed().isEmpty()) SQL << QStringLiteral("AND Bil.Place ") + PlaceCond;
  AppendPayerCond(SQL, PaySpr, PayCode);
}

}  // namespace

// Compares the bare columns, so a row with a NULL reference or code never matches a chosen payer.
// The defaults in kPayer therefore matter only when PaySpr is 0 and no condition is added.
void AppendPayerCond(QStringList& SQL, int PaySpr, int PayCode) {
  if (PaySpr == 0) return;
  SQL << QStringLiteral("AND Bil.SprPay=") + SqlIntLiteral(PaySpr) << QStringLiteral("AND Bil.CodePay=") + SqlIntLiteral(PayCode);
}

void AppendPeriodRangeCond(QStringList& SQL, bool IsBill, int MinYear, int MinMonth, int MaxYear, int MaxMonth) {
  if (!IsBill) {
    SQL << QStringLiteral("AND Bil.DateReg>=") + SqlDateLiteral(FirstDay(MinYear, MinMonth))
        << QStringLiteral("AND Bil.DateReg<=") + SqlDateLiteral(LastDay(MaxYear, MaxMonth));
    return;
  }
  // Inside one year the columns are compared directly. One month gives an equality, and months 1
  // to 12 give no month condition at all, only the year.
  if (MinYear == MaxYear) {
    SQL << QStringLiteral("AND Bil.PYear=") + SqlIntLiteral(MinYear);
    if (MinMonth == MaxMonth) SQL << QStringLiteral("AND Bil.PMonth=") + SqlIntLiteral(MinMonth);
    else if (!(MinMonth == 1 && MaxMonth == 12))
      SQL << QStringLiteral("AND Bil.PMonth>=") + SqlIntLiteral(MinMonth) << QStringLiteral("AND Bil.PMonth<=") + SqlIntLiteral(MaxMonth);
    return;
  }
  // Across years each month gets one running number, month + 12 * year. November 2023 to February
  // 2024 becomes 24287 to 24290, with December at 24288 and January at 24289. A month 0 of 2024
  // would also give 24288 and pass for December 2023, which is why PMonth>0 is required.
  SQL << QStringLiteral("AND Bil.PMonth+12*Bil.PYear>=") + SqlIntLiteral(MinMonth + 12 * MinYear)
      << QStringLiteral("AND Bil.PMonth+12*Bil.PYear<=") + SqlIntLiteral(MaxMonth + 12 * MaxYear) << QStringLiteral("AND Bil.PMonth>0 AND Bil.PYear>0");
}

// Takes MinMonth before MinYear, while AddAnSaldoByMonth takes the year first; all are int, so the
// compiler does not notice a swap. PYear and PMonth stay NULL in the rows added here.
void AddAnSaldoTotals(QStringList& SQL, bool IsBill, const QString& Table, int PaySpr, int PayCode, const QString& PlaceCond, int Direction,
                      int MinMonth, int MinYear, int Num) {
  // Only one of the two sum columns is filled by a statement and the other stays NULL, so the
  // report statements wrap their sums in COALESCE before subtracting.
  const QString col = IsBill ? QStringLiteral("SumBil") : QStringLiteral("SumPay");
  SQL << QStringLiteral("INSERT INTO ") + Table + QStringLiteral("(Spr,Code,") + col + QStringLiteral(",Num)")
      << QStringLiteral("SELECT ") + kPayer + QStringLiteral(",SUM(ROUND(COALESCE(Bil.SumPrc,0),2)),") + SqlIntLiteral(Num)
      << (IsBill ? QStringLiteral("FROM Bill Bil") : QStringLiteral("FROM Pay Bil"));
  CommonHead(SQL, Direction);
  // The comparison is strict because the first month belongs to the period itself. For January
  // 2024 the limit is 24289, so December 2023, 24288, still goes into the opening saldo. There is
  // no lower limit.
  if (IsBill)
    SQL << QStringLiteral("AND Bil.PMonth+12*Bil.PYear<") + SqlIntLiteral(MinMonth + 12 * MinYear) << QStringLiteral("AND Bil.PMonth>0 AND Bil.PYear>0");
  else
    SQL << QStringLiteral("AND Bil.DateReg<") + SqlDateLiteral(FirstDay(MinYear, MinMonth));
  CommonTail(SQL, PaySpr, PayCode, PlaceCond);
  SQL << QStringLiteral("GROUP BY ") + kGroup + QLatin1Char(';');
}

void AddAnSaldoByMonth(QStringList& SQL, bool IsBill, const QString& Table, int PaySpr, int PayCode, const QString& PlaceCond, int Direction,
                       int MinYear, int MinMonth, int MaxYear, int MaxMonth, int Num) {
  const QString col = IsBill ? QStringLiteral("SumBil") : QStringLiteral("SumPay");
  // Used both in the select list, where it fills PYear and PMonth in that order, and in GROUP BY,
  // so the two cannot drift apart. The casts turn the result of extract into the integers the
  // table holds.
  const QString ym = IsBill ? QStringLiteral("Bil.PYear,Bil.PMonth")
                            : QStringLiteral("extract(year from Bil.DateReg)::int,extract(month from Bil.DateReg)::int");
  SQL << QStringLiteral("INSERT INTO ") + Table + QStringLiteral("(Spr,Code,") + col + QStringLiteral(",Num,PYear,PMonth)")
      << QStringLiteral("SELECT ") + kPayer + QStringLiteral(",SUM(ROUND(COALESCE(Bil.SumPrc,0),2)),") + SqlIntLiteral(Num) + QLatin1Char(',') + ym
      << (IsBill ? QStringLiteral("FROM Bill Bil") : QStringLiteral("FROM Pay Bil"));
  CommonHead(SQL, Direction);
  AppendPeriodRangeCond(SQL, IsBill, MinYear, MinMonth, MaxYear, MaxMonth);
  CommonTail(SQL, PaySpr, PayCode, PlaceCond);
  SQL << QStringLiteral("GROUP BY ") + kGroup + QLatin1Char(',') + ym + QLatin1Char(';');
}

QStringList CorPayAnalysisSql(int PaySpr, int PayCode, int MinYear, int MinMonth, int MaxYear, int MaxMonth, int Direction, const QString& PlaceCond) {
  const QString t = QStringLiteral("tmp_AnSaldo");
  // Temporary tables live as long as the connection, so tables left by an interrupted run would
  // make the CREATE statements fail.
  QStringList s{QStringLiteral("DROP TABLE IF EXISTS tmp_AnSaldo, tmp_AnReport;"),
                QStringLiteral("CREATE TEMP TABLE tmp_AnSaldo(Num INTEGER NULL, Spr INTEGER NULL, Code INTEGER NULL, SumBil NUMERIC(19,4) NULL,"
                               " SumPay NUMERIC(19,4) NULL, PYear INTEGER NULL, PMonth INTEGER NULL);")};
  AddAnSaldoTotals(s, true, t, PaySpr, PayCode, PlaceCond, Direction, MinMonth, MinYear, 0);
  AddAnSaldoTotals(s, false, t, PaySpr, PayCode, PlaceCond, Direction, MinMonth, MinYear, 1);
  AddAnSaldoByMonth(s, true, t, PaySpr, PayCode, PlaceCond, Direction, MinYear, MinMonth, MaxYear, MaxMonth, 2);
  AddAnSaldoByMonth(s, false, t, PaySpr, PayCode, PlaceCond, Direction, MinYear, MinMonth, MaxYear, MaxMonth, 3);
  QStringList months;
  // Each month becomes one WHEN branch of the CASE that later writes the captions of the month
  // rows.
  for (int m = 1; m <= 12; ++m) months << QStringLiteral("WHEN %1 THEN ").arg(m) + SqlStrLiteral(MonthNameNominativeCap(m));
  // The opening row comes from an aggregate without GROUP BY, so it exists even when nothing
  // precedes the period, with 0. It is inserted first and the months follow sorted, so Id gives
  // the order for the running sum. With an opening of 70, a month of 50 billed and 20 paid has
  // SumDif 30 and SumRest 100; a next month with only 40 paid has -40 and 60. Months with both
  // sums zero are deleted before that, which does not change the saldo.
  s << QStringLiteral("CREATE TEMP TABLE tmp_AnReport(Id INTEGER GENERATED BY DEFAULT AS IDENTITY, Num INTEGER NULL, SumBil NUMERIC(19,4) NULL,"
                      " SumPay NUMERIC(19,4) NULL, SumRest NUMERIC(19,4) NULL, SumDif NUMERIC(19,4) NULL, PYear INTEGER NULL, PMonth INTEGER NULL,"
                      " Caption VARCHAR(30) NULL);")
    << QStringLiteral("INSERT INTO tmp_AnReport(Num,SumRest,Caption) SELECT 0,COALESCE(SUM(SumBil),0)-COALESCE(SUM(SumPay),0),'Начальное сальдо'"
                      " FROM tmp_AnSaldo WHERE Num IN (0,1);")
    << QStringLiteral("INSERT INTO tmp_AnReport(Num,SumBil,SumPay,PYear,PMonth,SumDif) SELECT 1,SUM(SumBil),SUM(SumPay),PYear,PMonth,"
                      "COALESCE(SUM(SumBil),0)-COALESCE(SUM(SumPay),0) FROM tmp_AnSaldo WHERE Num IN (2,3) GROUP BY PYear,PMonth ORDER BY PYear,PMonth;")
    << QStringLiteral("DROP TABLE tmp_AnSaldo;")
    << QStringLiteral("DELETE FROM tmp_AnReport WHERE Num=1 AND COALESCE(SumBil,0)=0 AND COALESCE(SumPay,0)=0;")
    << QStringLiteral("UPDATE tmp_AnReport SET Caption=(CASE PMonth ") + months.join(QLatin1Char(' ')) +
           QStringLiteral(" END)||PYear::text WHERE Num=1;")
    // The running saldo over the rows in the order they were put in: opening first, then months.
    << QStringLiteral("UPDATE tmp_AnReport Dst SET SumRest=Src.r FROM (SELECT Id,SUM(COALESCE(SumRest,0)+COALESCE(SumDif,0)) OVER (ORDER BY Id) r"
                      " FROM tmp_AnReport) Src WHERE Src.Id=Dst.Id AND Dst.Num=1;")
    << QStringLiteral("SELECT Caption AS Period,SumBil,SumPay,SumRest,SumDif FROM tmp_AnReport ORDER BY Num,PYear,PMonth");
  return s;
}

void RunCorPayAnalysis(TAmbQuery* Query, int PaySpr, int PayCode, int MinYear, int MinMonth, int MaxYear, int MaxMonth, int Direction,
                       const QString& PlaceCond) {
  // Leaves before Query is touched.
  if (PayCode == 0) {
    ShowMessage(QStringLiteral("Не определен корреспондент!"));
    return;
  }
  // The reference is only checked for existence here; the payer's name is read from AllRef below.
  TCustomRef* ref = FindRefByNumber(PaySpr);
  if (!ref) throw EAmbError(QStringLiteral("Нет справочника с номером: ") + QString::number(PaySpr));
  QString name;
  {
    // A separate query keeps the lookup off Query. When no row is found the name stays empty and
    // the report still runs.
    TAmbQuery q;
    q.SetDatabaseName(Query->DatabaseName());
    q.SetParamCheck(false);
    q.SQL().SetText(QStringLiteral("SELECT Name FROM AllRef WHERE CodeSpr=") + SqlIntLiteral(PaySpr) + QStringLiteral(" AND Code=") + SqlIntLiteral(PayCode));
    q.Open();
    if (!q.Eof()) name = q.Fields(0)->AsString().trimmed();
  }
  const QStringList sql = CorPayAnalysisSql(PaySpr, PayCode, MinYear, MinMonth, MaxYear, MaxMonth, Direction, PlaceCond);
  // The caller may pass the same query again and again, so an earlier result is closed before the
  // new batch.
  Query->Close();
  // Only tmp_AnReport is named, because the batch itself drops tmp_AnSaldo once the sums are
  // folded.
  RunDroppingTable(Query->DatabaseName(), QStringLiteral("tmp_AnReport"), [&] {
    // Everything but the final SELECT; that one is run on its own below, after Query has been
    // closed.
    RunQueryLines(Query, false, sql.mid(0, sql.size() - 1));
    Query->Close();
    RunQueryLines(Query, true, {sql.last()});
  });
  // The keys are the column names of the batch's last SELECT. A renamed column is skipped without
  // an error and just loses its title.
  const char* labels[][2] = {{"Period", "Период"}, {"SumBil", "Выставлено"}, {"SumPay", "Оплачено"}, {"SumRest", "Сальдо"}, {"SumDif", "Разница"}};
  for (const auto& l : labels)
    if (TField* f = Query->FindField(QLatin1String(l[0]))) f->SetDisplayLabel(QString::fromUtf8(l[1]));
  const QString caption = QStringLiteral("Расшифровка платежей для ") + name + QLatin1Char(' ') +
                          PeriodText(false, FirstDay(MinYear, MinMonth), LastDay(MaxYear, MaxMonth));
  TGridTools window;
  window.setWindowTitle(caption);
  window.SetSubType(QStringLiteral("AnCorReport"));
  window.SetActions(MakeActionSet({}));
  window.SetAutoWidth(true);
  window.KeepQueryOpen = true;
  window.SetDataSet(Query);
  if (CorPayAnalysisHooks::Shown) CorPayAnalysisHooks::Shown(window);
  else window.Execute();
  // The window outlives this call until the function returns, while Query belongs to the caller,
  // so the two are parted before Query is closed.
  window.SetDataSet(nullptr);
  Query->Close();
}
