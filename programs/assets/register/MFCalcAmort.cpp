/*
 * Moves the calculation period of the assets register one month forward or back and holds helpers
 * for its cards. AdvanceCalcPeriod and RollBackCalcPeriod ask the user, set Period and Place on a
 * TMFCalcAmort, run its check, then its database function, and change CalcPeriod last. The rest
 * stands apart from that run: refreshing the objects reference, marking movement lines, copying a
 * card's detail rows, converting between wear norm and months, and testing inventory numbers.
 */
#include "MFCalcAmort.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AssetsSettings.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DateUtils.h"
#include "FldRec.h"
#include "MfSection.h"
#include "OfcRef.h"
#include "Prompter.h"
#include "QueryException.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "TableRec.h"
#include "WriteJournal.h"

#include <cmath>

namespace {

const QString kDone = QStringLiteral("Операция выполнена успешно.");

QString RegisterPlace() {
  // Without a section the place is empty, and RegisterCond then matches the cards whose Place is
  // empty or null.
  TMfSection* s = SectionAssets();
  return s ? s->Place() : QString();
}

QString MonthText(TDateTime Month) {
  int y = 0, m = 0, d = 0;
  Month.DecodeDate(y, m, d);
  return MonthNameNominative(m) + QLatin1Char(' ') + QString::number(y);
}

// The register's condition on cards aliased c.
QString RegisterCond(const QString& Place) {
  return QStringLiteral("COALESCE(c.Place,'')=") + SqlStrLiteral(Place) + QStringLiteral(" AND c.Reg=") +
         SqlIntLiteral(OwnCouNo()) + QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("c.Plan_Id"));
}

// Reads the first value of the first row as a number, 0 when there is no row. Calculate and
// RollBack use it too, so the SELECT passed in may change data. Closing at both ends leaves Query
// free for the next statement.
int CountOf(TAmbQuery* Query, const QStringList& Lines) {
  Query->Close();
  RunQueryLines(Query, true, Lines);
  const int n = Query->IsEmpty() ? 0 : Query->Fields(0)->AsInteger();
  Query->Close();
  return n;
}

// Runs Body; a refusal the database raises in the system's words is shown and answers false.
template <class F>
bool RunRefusable(F Body) {
  try {
    Body();
    return true;
  } catch (const EQueryException& e) {
    // Numbers from 60000 up are shown to the user and end in false; an error numbered 59999 or
    // lower goes on to the caller.
    if (e.ErrorNumber() < 60000) throw;
    ShowMessage(e.Message());
    return false;
  }
}

// Copies the rows of one card to another within Table. The column list comes from the catalogue at
// run time, so a column added to the table is copied without a change here; the row keys are left
// out and KeyColumn gets the new card.
void CopyRows(const QString& Table, const QString& KeyColumn, int FromCardKey, int ToCardKey) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The other columns as the catalogue lists them.
  q.SQL().Assign({QStringLiteral("SELECT string_agg(column_name, ',' ORDER BY ordinal_position) FROM information_schema.columns"),
                  QStringLiteral("WHERE table_schema = current_schema() AND table_name = lower(") + SqlStrLiteral(Table) +
                      QStringLiteral(")"),
                  QStringLiteral("AND lower(column_name) NOT IN ('id', 'i_key', lower(") + SqlStrLiteral(KeyColumn) +
                      QStringLiteral("))")});
  q.Open();
  const QString columns = q.IsEmpty() ? QString() : q.Fields(0)->AsString();
  q.Close();
  // string_agg over no columns gives one null row, not an empty result, so the text is tested too.
  // A table not found in the current schema ends here with nothing copied.
  if (columns.isEmpty()) return;
  const QString target = KeyColumn + QLatin1Char('=') + SqlIntLiteral(ToCardKey);
  RunQueryLines(&q, false,
                {QStringLiteral("INSERT INTO ") + Table + QLatin1Char('(') + KeyColumn + QLatin1Char(',') + columns + QLatin1Char(')'),
                 QStringLiteral("SELECT ") + SqlIntLiteral(ToCardKey) + QLatin1Char(',') + columns,
                 QStringLiteral("FROM ") + Table + QStringLiteral(" WHERE ") + KeyColumn + QLatin1Char('=') + SqlIntLiteral(FromCardKey),
                 QStringLiteral("ORDER BY Id")});
  // Inside a document window the copies go with it when it is left unsaved.
  if (TWriteJournal* journal = TWriteJournal::Active()) journal->NoteRowsInserted(q.DatabaseName(), Table, QStringLiteral("Id"), target);
}

}  // namespace

TMFCalcAmort::TMFCalcAmort(QObject* Owner) : QObject(Owner), FQuery(std::make_unique<TAmbQuery>()) {
  FQuery->SetDatabaseName(CurrentDatabaseName());
}

// Defined here because unique_ptr needs the complete TAmbQuery to delete it, and the header only
// declares that class.
TMFCalcAmort::~TMFCalcAmort() = default;

// The leading arguments of both database functions; they are passed by position, so the order must
// match both. Calculate appends one more after them.
QString TMFCalcAmort::RegisterArgs() const {
  return SqlStrLiteral(Place) + QLatin1Char(',') + SqlIntLiteral(OwnCouNo()) + QLatin1Char(',') +
         SqlStrLiteral(CurrentPlanId()) + QLatin1Char(',') + SqlDateLiteral(Period) + QLatin1Char(',') +
         SqlStrLiteral(CalcPeriodPlanSection(Place));
}

// With Period in May, a snapshot dated May or June blocks the run and one from April does not. The
// conditions on c also drop snapshots that have no card, in spite of the outer join.
bool TMFCalcAmort::CanCalculate() {
  return CountOf(FQuery.get(), {QStringLiteral("SELECT COUNT(*)"),
                                QStringLiteral("FROM MFLoss l LEFT OUTER JOIN MFCard c ON l.OfcCode=c.OfcKey"),
                                QStringLiteral("WHERE ") + RegisterCond(Place),
                                QStringLiteral("AND l.CalcMY>=") + SqlDateLiteral(Period)}) == 0;
}

int TMFCalcAmort::Calculate() {
  TMfSection* s = SectionAssets();
  const bool placeCols = s ? s->HasPlaceColumns() : true;
  return CountOf(FQuery.get(), {QStringLiteral("SELECT mf_calc_amort(") + RegisterArgs() + QLatin1Char(',') +
                                (placeCols ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(')')});
}

bool TMFCalcAmort::CanRollBack() {
  return CountOf(FQuery.get(), {QStringLiteral("SELECT COUNT(*)"),
                                QStringLiteral("FROM MFLoss l LEFT OUTER JOIN MFCard c ON l.OfcCode=c.OfcKey"),
                                QStringLiteral("WHERE ") + RegisterCond(Place),
                                QStringLiteral("AND l.CalcMY>=") + SqlDateLiteral(Period),
                                QStringLiteral("AND COALESCE(l.ShzDocCode,0)<>0")}) == 0;
}

int TMFCalcAmort::RollBack() {
  return CountOf(FQuery.get(), {QStringLiteral("SELECT mf_rollback_amort(") + RegisterArgs() + QLatin1Char(')')});
}

bool AdvanceCalcPeriod() {
  if (CurrentPlanId().isEmpty()) {
    ShowMessage(QStringLiteral("Не определен план счетов"));
    return false;
  }
  const TDateTime next = IncMonthKeepMonthEnd(1, CalcPeriod());
  if (!AskYesNo(QStringLiteral("Новый расчетный период: ") + MonthText(next), QStringLiteral("Переход к следующему месяцу"), true))
    return false;
  TMFCalcAmort run;
  run.Period = next;
  run.Place = RegisterPlace();
  if (!run.CanCalculate()) {
    ShowMessage(QStringLiteral("Есть амортизация за более поздний период"));
    return false;
  }
  if (!RunRefusable([&] { run.Calculate(); })) return false;
  // Reached only when the run succeeded: a refusal has returned false and any other error has left
  // by exception, so the period in memory stays as it was.
  CalcPeriod() = next;
  ShowMessage(kDone);
  return true;
}

bool RollBackCalcPeriod() {
  const TDateTime previous = IncMonthKeepMonthEnd(-1, CalcPeriod());
  if (!AskYesNo(QStringLiteral("Новый расчетный период: ") + MonthText(previous), QStringLiteral("Возврат к предыдущему месяцу"), true))
    return false;
  TMFCalcAmort run;
  // Period is the month being undone, not the one returned to: from May the run removes May, and
  // April becomes the current period afterwards.
  run.Period = CalcPeriod();
  run.Place = RegisterPlace();
  if (!run.CanRollBack()) {
    ShowMessage(QStringLiteral("Операция невозможна. По начисленному износу имеются документы."));
    return false;
  }
  if (!RunRefusable([&] { run.RollBack(); })) return false;
  CalcPeriod() = previous;
  ShowMessage(kDone);
  return true;
}

void RefreshAssetReference() {
  if (!AskYesNo(QStringLiteral("Обновить справочник основных средств?"), QStringLiteral("Обновление справочника ОС"), true)) return;
  const QString reg = SqlIntLiteral(OwnCouNo());
  const QString cond = QStringLiteral("m.Reg=") + reg + QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("m.Plan_Id"));
  TOfcRefClass* ref = OfcRef();
  // Plan_Id takes part only if the reference's record has that field. The three fragments go
  // together, as the INSERT's column list and its SELECT must match in number and order.
  const bool plan = ref && ref->Record() && ref->Record()->FindField(QStringLiteral("Plan_Id"));
  const QString planSet = plan ? QStringLiteral(", Plan_Id=m.Plan_Id") : QString();
  const QString planCol = plan ? QStringLiteral(", Plan_Id") : QString();
  const QString planVal = plan ? QStringLiteral(", m.Plan_Id") : QString();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Existing objects are updated first, then cards without one are inserted, so a repeated refresh
  // adds no duplicates. The update leaves FlgGrp and Path alone, which keeps an object where it
  // stands in the reference; new ones start at the root path. A null FlgExit becomes Del 0.
  RunQueryLines(&q, false,
                {QStringLiteral("BEGIN;"),
                 QStringLiteral("UPDATE OfCard Dst SET Del=COALESCE(m.FlgExit,0), Shifr=m.InvNum, CodeEmp=m.EmpCode,"
                                " Name=m.Name, OfType=m.OfType, MnfDate=m.MnfDate, BegDate=m.BegDate, TPSer=m.TPSer, TPNum=m.TPNum,"
                                " AvType=m.AvType, GosNum=m.GosNum, MoveCnt=m.MoveCnt, MvDate=m.MvDate, SpdCnt=m.SpdCnt,"
                                " SpDate=m.SpDate, AvGrp=m.AvGrp, SbdCode=m.SbdCode") +
                     planSet + QStringLiteral(" FROM MFCard m WHERE Dst.KeyOfc=m.OfcKey AND Dst.Reg=") + reg + QLatin1Char(';'),
                 QStringLiteral("INSERT INTO OfCard (KeyOfc, Del, FlgGrp, Path, Shifr, CodeEmp, Name, OfType, MnfDate, BegDate,"
                                " TPSer, TPNum, AvType, GosNum, MoveCnt, MvDate, SpdCnt, SpDate, AvGrp, SbdCode") +
                     planCol + QStringLiteral(", Reg)"),
                 QStringLiteral("SELECT m.OfcKey, COALESCE(m.FlgExit,0), '', '\\', m.InvNum, m.EmpCode, m.Name, m.OfType, m.MnfDate,"
                                " m.BegDate, m.TPSer, m.TPNum, m.AvType, m.GosNum, m.MoveCnt, m.MvDate, m.SpdCnt, m.SpDate, m.AvGrp,"
                                " m.SbdCode") +
                     planVal + QStringLiteral(", m.Reg"),
                 QStringLiteral("FROM MFCard m WHERE ") + cond +
                     QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM OfCard o WHERE o.KeyOfc=m.OfcKey);"),
                 QStringLiteral("COMMIT;")});
  ShowMessage(kDone);
}

void MarkNearestMoves(TAmbQuery* Query, const QString& Table, const QString& KeyCol, const QString& FlagCol,
                      const QString& DateCol, const QString& LineCol, TDateTime Month) {
  Query->Close();
  // The names travel as string values, which PostgreSQL does not fold to lower case as it does
  // unquoted identifiers, hence toLower. A temporary table is seen only by the session that made
  // it, so Query must use that same connection.
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT mf_mark_nearest_moves(") + SqlStrLiteral(Table.toLower()) + QLatin1Char(',') +
                 SqlStrLiteral(KeyCol.toLower()) + QLatin1Char(',') + SqlStrLiteral(FlagCol.toLower()) + QLatin1Char(',') +
                 SqlStrLiteral(DateCol.toLower()) + QLatin1Char(',') + SqlStrLiteral(LineCol.toLower()) + QLatin1Char(',') +
                 SqlDateLiteral(Month) + QLatin1Char(')')});
  Query->Close();
}

void CopyCardLst(int FromCardKey, int ToCardKey) { CopyRows(QStringLiteral("MFCardLst"), QStringLiteral("OfcCode"), FromCardKey, ToCardKey); }

void CopyCardDragMet(int FromCardKey, int ToCardKey) {
  CopyRows(QStringLiteral("MFDragMet"), QStringLiteral("CardKey"), FromCardKey, ToCardKey);
}

int MonthsToFullWear(bool UseCorrectingNorm, double NormCur, double NormCorr, Currency Loss, Currency Cost) {
  const double norm = UseCorrectingNorm ? NormCorr : NormCur;
  // These cases are answered first because cost and norm form the divisor below. With cost 12000,
  // wear 3000 and a norm of 10 percent a year, 9000 * 1200 / (12000 * 10) gives 90 months. An
  // exact 2.5 gives 2, and 3.5 gives 4.
  if (Loss == Cost || Cost.IsZero() || norm == 0) return 0;
  // nearbyint rounds a half to the even neighbour in the default rounding mode.
  return int(std::nearbyint((Cost - Loss).ToDouble() * 1200.0 / (Cost.ToDouble() * norm)));
}

double NormForRemainingMonths(int Months, Currency Loss, Currency Cost) {
  if (Loss == Cost || Cost.IsZero() || Months == 0) return 0;
  // The reverse of MonthsToFullWear, in whole numbers: the scale of Raw cancels out and the factor
  // 1000 keeps three decimals. A rest of 9000 from 12000 over 7 months gives 128571 thousandths,
  // so 128.571. The 128-bit type leaves room for the product with 1200000, and halves round away
  // from zero here.
  const __int128 thousandths = amb::DivRound(static_cast<__int128>((Cost - Loss).Raw()) * 1200 * 1000,
                                             static_cast<__int128>(Cost.Raw()) * Months, TRoundMode::HalfAway);
  return double(thousandths) / 1000.0;
}

bool InvNumIsUnique(const QString& InvNum, int ExcludeCard, int Reg) {
  TMfSection* section = SectionAssets();
  if (!section || section->BillDefaultInt(QStringLiteral("InvUnique")) == 0) return true;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT COUNT(OfcKey) FROM MFCard"),
                 QStringLiteral("WHERE InvNum=") + SqlStrLiteral(InvNum) + QStringLiteral(" AND ") +
                     PlanIdCondSql(QStringLiteral("Plan_Id")) + QStringLiteral(" AND Reg=") + SqlIntLiteral(Reg) +
                     QStringLiteral(" AND OfcKey<>") + SqlIntLiteral(ExcludeCard)});
  // COUNT yields a row even when nothing matches, so the field is read without testing for an
  // empty result.
  return q.Fields(0)->AsInteger() == 0;
}
