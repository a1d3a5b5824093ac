/*
 * Gathers monthly depreciation snapshots of MFLoss into a temporary table and shows them grouped
 * as the user asked. The constructor sets up filters and grouping fields once. Each run goes
 * through RunReport, which has BuildQuery turn the month editors, the filter and the grouping into
 * one script, runs it, drops the table and shows the result. The month editors are the source of
 * the period; MYChange copies them into FltCalcMY, so it has to run before the WHERE text is
 * taken. The summing lines, the table's month columns and the updates that fill them share one
 * naming rule. A single window is kept between runs.
 */
#include "ReportAmort.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AssetsSettings.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "MfUtils.h"
#include "MonthYearEdit.h"
#include "Prompter.h"
#include "QGrpEdtForm.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "SqlUtils.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>

namespace {

// Used both as the grouping's report id and as the base of the window caption, so a change here
// touches both.
const QString kReportId = QStringLiteral("Анализ начисления амортизации");

// QPointer turns null by itself when the window is deleted, so Execute can tell a live window from
// a gone one.
QPointer<TReportAmort>& AmortWindow() {
  static QPointer<TReportAmort> w;
  return w;
}

// The months from S to E, E included; none when E is before S.
QList<QDate> Months(TDateTime S, TDateTime E) {
  // Holds the first day of each month: 15.11.2023 to 03.02.2024 gives 01.11, 01.12, 01.01 and
  // 01.02.
  QList<QDate> months;
  const QDate last = MfMonthStart(E).ToDate();
  // Both validity checks matter: an invalid QDate sorts before valid ones and stays invalid after
  // addMonths, so an invalid start would loop without end.
  for (QDate m = MfMonthStart(S).ToDate(); m.isValid() && last.isValid() && m <= last; m = m.addMonths(1)) months << m;
  return months;
}

// No leading zero: March 2024 gives Sum_3_2024. The year keeps equal months of different years
// apart. The table definition, the updates and the summing lines must all take the name from here.
QString MonthColumn(const QDate& M) { return QStringLiteral("Sum_%1_%2").arg(M.month()).arg(M.year()); }

}  // namespace

TReportAmort::TReportAmort(QWidget* Parent) : TFormReport(Parent) {
  setObjectName(QStringLiteral("ReportAmort"));
  Query->SetDatabaseName(CurrentDatabaseName());

  // BegMY and EndMY get their editors from this call; the class gives them no initial value, so
  // they must not be used earlier.
  pPeriod = NewMfPeriodBox(PgFlt, "pPeriod", QStringLiteral("Период"), BegMY, EndMY);
  cbInterven = new QCheckBox(QStringLiteral("Показывать промежуточные начисления"), PgGrp);
  cbInterven->setObjectName(QStringLiteral("cbInterven"));
  cbInterven->setChecked(true);
  if (auto* l = qobject_cast<QBoxLayout*>(PgGrp->layout())) l->insertWidget(0, cbInterven);
  // The values are set before the handlers are attached, because MYChange uses FltCalcMY, which is
  // still null here.
  BegMY->SetValue(CalcPeriod());
  EndMY->SetValue(CalcPeriod());
  BegMY->OnChange = [this](QObject*) { MYChange(); };
  EndMY->OnChange = [this](QObject*) { MYChange(); };

  FltFlgExit = AddMfFlgExitFilter(flt, 0, QStringLiteral("l.FlgExit"));
  FltCalcMY = CreateFltField(QStringLiteral("TFltPeriod"), flt, nullptr, QStringLiteral("l.CalcMY"), QString(),
                             QStringLiteral("Период последнего начисления амортизации"), QStringLiteral("FltCalcMY"), 1);
  // The user sets the period in the two month editors, so the filter field itself is not open to
  // editing.
  FltCalcMY->SetUsrEdit(false);
  // The months of the two bounds, as a half-open range of days.
  FltCalcMY->OnSqlValue = [](TFltField* Field, const QString& Column, QString& Value, TReplaceSql& Replace) {
    // MYChange stored the bounds as date numbers; they become dates again here. November 2023 to
    // February 2024 gives CalcMY from 1 November 2023 up to, but not including, 1 March 2024.
    auto* p = static_cast<TFltNumeric*>(Field);
    const TDateTime s = MfMonthStart(TDateTime(p->MinValue()));
    const TDateTime n = MfNextMonth(TDateTime(p->MaxValue()));
    Value = QLatin1Char('(') + Column + QStringLiteral(">=") + SqlDateLiteral(s) + QStringLiteral(" AND ") + Column + QLatin1Char('<') +
            SqlDateLiteral(n) + QLatin1Char(')');
    Replace = rsReplace;
  };
  // The prefixes l and Card are the table aliases of the FROM clause in BuildQuery; renaming one
  // there breaks the conditions built here. SQL ignores their letter case, so l and L are the same
  // table.
  AddMfAttrFields(flt, F, FltFlgExit->GetIndex(), QStringLiteral("l."));
  BindMfColumn(F.FltAnl, QStringLiteral("L.AnlCode"));
  BindMfColumn(F.FltLos, QStringLiteral("L.LosCode"));
  BindMfColumn(F.FltEqp, QStringLiteral("L.EqpCode"));
  BindMfColumn(F.FltAmr, QStringLiteral("L.AmrCode"));
  BindMfColumn(F.FltAmrGroup, QStringLiteral("L.AmrGroup"));
  // The card's current workplace.
  AddMfPlaceFilter(flt, F, F.FltAnl->GetIndex(), QStringLiteral("Card.Place"));
  AddMfCouFilter(flt, F, QStringLiteral("Card.Reg"));
  AddMfCbcFilter(flt, F, QStringLiteral("l.CBC"));
  MYChange();

  Groups.BaseTable = QStringLiteral("#MfLoss Los");
  Groups.SetReportId(kReportId);
  Groups.IsGo = true;
  Groups.CanAutoRead = true;
  // Each line holds a caption, an SQL expression, a result alias and, where needed, a join. The
  // temporary table keeps only the id of Reg, so its name needs the join. The other expressions
  // must name columns that BuildQuery creates.
  Groups.GrpFields().LoadFromStrings({
      QStringLiteral("ЦОУ;Reg.Name;RegName;LEFT OUTER JOIN AmbReg Reg ON Reg.Id=Los.Reg"),
      QStringLiteral("Наименование;Los.Name;gName"),
      QStringLiteral("№ карточки;Los.OfcNum;GOfcNum"),
      QStringLiteral("Подразделение;Los.SbdName;gSbdName"),
      QStringLiteral("Мат.-отв.лицо;Los.EmpName;gEmpName"),
      QStringLiteral("Бюджет;Los.BudName;gBudName"),
      QStringLiteral("Балансовый счет;Los.Account;gAccount"),
      QStringLiteral("КБК;Los.Cbc;gCbc"),
      QStringLiteral("Шифр аналит.учета;Los.AnlCode;gAnlCode"),
      QStringLiteral("Шифр затрат;Los.LosCode;gLosCode"),
      QStringLiteral("Шифр оборудования;Los.EqpCode;gEqpCode"),
      QStringLiteral("Шифр норм амор.;Los.AmrCode;gAmrCode"),
      QStringLiteral("Группа амортизации;Los.GrpName;gGrpName"),
  });
  TGroupedFields& g = Groups.GrpFields();
  g.FindByAlias(QStringLiteral("RegName"))->KeepType = true;
  // These five columns are INT in the temporary table, while the remaining grouping columns,
  // RegName aside, are text.
  for (const char* a : {"GOfcNum", "gAnlCode", "gLosCode", "gEqpCode", "gAmrCode"}) g.FindByAlias(QLatin1String(a))->IsString = false;
  // Only a starting value: BuildQuery replaces it with SumLines on every run.
  Groups.SumFields().LoadFromStrings({QStringLiteral("Всего;Los.Summ;sSumm;curr")});
  SetModeAndRecord(actView, nullptr);
  QString caption;
  GetCaptionText(caption);
  setWindowTitle(caption);
}

TReportAmort::~TReportAmort() = default;

void TReportAmort::GetCaptionText(QString& Text) { Text = MfCaption(kReportId); }

void TReportAmort::GetOkCaption(QString& Text) { Text = QStringLiteral("Выполнить"); }

// The window is reused, so each showing switches the period and the FlgExit filter on again,
// whatever state the last use left them in.
void TReportAmort::FormShow() {
  TFormReport::FormShow();
  MYChange();
  auto* p = static_cast<TFltNumeric*>(FltCalcMY);
  p->SetMinOn(true);
  p->SetMaxOn(true);
  FltCalcMY->SetIsOn(true);
  FltFlgExit->SetIsOn(true);
}

// Puts the first days of the chosen months into the filter. A start after the end is not
// corrected: the range then matches no row and Months returns an empty list.
void TReportAmort::MYChange() {
  auto* p = static_cast<TFltNumeric*>(FltCalcMY);
  p->SetMinValue(MfMonthStart(BegMY->GetValue()).Value());
  p->SetMaxValue(MfMonthStart(EndMY->GetValue()).Value());
}

void TReportAmort::GetReportId(QString& Text) {
  GetCaptionText(Text);
  // The carriage return starts a new line of the heading, for example "Период: с 11/2023 по
  // 02/2024".
  Text += QStringLiteral("\rПериод: с ") + MfMonthStart(BegMY->GetValue()).ToDate().toString(QStringLiteral("MM/yyyy")) +
          QStringLiteral(" по ") + MfMonthStart(EndMY->GetValue()).ToDate().toString(QStringLiteral("MM/yyyy"));
  if (flt->IsActive()) Text += QStringLiteral("\rФильтр: ") + flt->GetCaptionText();
}

// November 2023 becomes "Нояб. 2023;Sum_11_2023;sSum_11_2023;Curr": caption, column, alias,
// format. BuildQuery has to create the same columns, so both take their months from the same
// editors and the same check box.
QStringList TReportAmort::SumLines() const {
  static const char* const shortNames[] = {"Янв.", "Фев.", "Март", "Апр.", "Май", "Июнь", "Июль", "Авг.", "Сент.", "Окт.", "Нояб.", "Дек."};
  QStringList lines;
  if (cbInterven->isChecked())
    for (const QDate& m : Months(BegMY->GetValue(), EndMY->GetValue()))
      lines << QStringLiteral("%1 %2;%3;s%3;Curr").arg(QString::fromUtf8(shortNames[m.month() - 1])).arg(m.year()).arg(MonthColumn(m));
  lines << QStringLiteral("Всего;Summ;sSumm;Curr");
  return lines;
}

void TReportAmort::BuildQuery() {
  const TDateTime S = MfMonthStart(BegMY->GetValue()), E = MfMonthStart(EndMY->GetValue());
  // With the box unticked the list is empty, so the script gets neither month columns nor updates.
  const QList<QDate> months = cbInterven->isChecked() ? Months(S, E) : QList<QDate>();
  // The message tells the user what is wrong with the summing lines; the rethrow lets RunReport
  // clean up and stop.
  try {
    Groups.SumFields().Clear();
    Groups.SumFields().LoadFromStrings(SumLines());
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()));
    throw;
  }
  // Must come before GetSqlWhere, which reads the bounds set here.
  MYChange();
  QString where = flt->GetSqlWhere();
  AppendAndCond(where, MfStdConditions(QStringLiteral("Card.BudCode"), QStringLiteral("Card.Plan_Id")));

  QStringList sql;
  QString monthCols;
  // A row gets its amount in the column of its own month only; the others stay NULL and add
  // nothing to a sum.
  for (const QDate& m : months) monthCols += QStringLiteral(",%1 NUMERIC(19,4) NULL").arg(MonthColumn(m));
  // A temporary table lives as long as its connection, so one left by an earlier run would make
  // CREATE fail. The SELECT must keep the column order of the INSERT list: l.LastSum lands in Summ
  // and Card.Reg in Reg by position, not by name.
  sql << QStringLiteral("DROP TABLE IF EXISTS tmp_MfLoss;")
      << QStringLiteral("CREATE TEMP TABLE tmp_MfLoss (OfcCode INT NULL, BudCode INT NULL, OfcNum INT NULL, Name VARCHAR(60) NULL,"
                        " BudName VARCHAR(70) NULL, SbdName VARCHAR(100) NULL, EmpName VARCHAR(90) NULL, Account VARCHAR(%1) NULL,"
                        " CBC VARCHAR(25) NULL, Reg SMALLINT NULL, AnlCode INT NULL, LosCode INT NULL, EqpCode INT NULL,"
                        " AmrCode INT NULL, GrpName VARCHAR(80) NULL, CalcMY TIMESTAMP(0) NULL, Summ NUMERIC(19,4) NULL%2)")
             .arg(AccPathSize())
             .arg(monthCols)
      << QStringLiteral("GO")
      << QStringLiteral("INSERT INTO tmp_MfLoss (OfcCode,OfcNum,BudName,Name,SbdName,EmpName,Account,Cbc,AnlCode,LosCode,EqpCode,"
                        "AmrCode,CalcMY,Summ,Reg,GrpName)")
      << QStringLiteral("SELECT l.OfcCode,Card.OfcNum,Bud.Name,Card.Name,") + SubdivisionNameExpr(QStringLiteral("s")) +
             QLatin1Char(',') + EmployeeNameExpr(QStringLiteral("e")) +
             QStringLiteral(",l.Account,COALESCE(l.Cbc,''),l.AnlCode,l.LosCode,l.EqpCode,l.AmrCode,l.CalcMY,l.LastSum,Card.Reg,Grp.Name")
      << QStringLiteral("FROM MFLoss l") << QStringLiteral("LEFT OUTER JOIN MfAmrShifr r ON r.Id=l.AmrCode")
      << QStringLiteral("LEFT OUTER JOIN subdivision s ON s.keysbd=l.SbdCode")
      << QStringLiteral("LEFT OUTER JOIN employee e ON e.keyemp=l.EmpCode")
      << QStringLiteral("LEFT OUTER JOIN MFCard Card ON Card.OfcKey=l.OfcCode")
      << QStringLiteral("LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id=Card.BudCode")
      << QStringLiteral("LEFT OUTER JOIN MfAmrGroups Grp ON Grp.Id=L.AmrGroup") << QStringLiteral("WHERE ") + where
      << QStringLiteral("GO");
  // The comparison is exact, so a row reaches its month column only if CalcMY is the first of the
  // month: 01.12.2023 fills Sum_12_2023.
  for (const QDate& m : months)
    sql << QStringLiteral("UPDATE tmp_MfLoss SET %1=Summ WHERE CalcMY=%2").arg(MonthColumn(m), SqlDateLiteral(TDateTime::FromDate(m)))
        << QStringLiteral("GO");
  Query->SQL().Assign(sql);
  // The grouping adds its own part to the script, so the statements that fill the table must
  // already be in Query.
  Groups.BuildQuery(*Query);
}

void TReportAmort::RunReport() {
  CloseDataSet(Query.get());
  const QString db = Query->DatabaseName();
  try {
    BuildQuery();
    RunQueryScript(Query.get(), true);
    // The table goes as soon as the result is open, and after any failure on the way.
    DropMfTable(db, QStringLiteral("#MfLoss"));
    // The result's fields exist only once the query is open, so formatting waits until here.
    Groups.FormatFields(*Query);
    ShowQueryPrintName = Groups.ReportId();
    ShowResult();
  } catch (...) {
    // Also reached when ShowResult fails after the first drop, so the table may already be gone.
    DropMfTable(db, QStringLiteral("#MfLoss"));
    CloseDataSet(Query.get());
    throw;
  }
  CloseDataSet(Query.get());
}

void TReportAmort::Execute() {
  // A reference, so that the assignment below is kept for the next call.
  QPointer<TReportAmort>& w = AmortWindow();
  if (!w) {
    w = new TReportAmort();
    // Kept for the next run; gone with the program.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, w, [] { FreeReportAmort(); });
  }
  w->SetModeAndRecord(actView, nullptr);
  w->ShowModal();
}

// Deleting null does nothing and the QPointer clears itself, so repeated calls are harmless.
void FreeReportAmort() { delete AmortWindow().data(); }
