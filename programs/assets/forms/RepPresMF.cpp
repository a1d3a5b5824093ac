/*
 * Sums cost, last charge, wear and residual value of assets by the groups the user picks, either
 * from the live cards or from the snapshots of one month. RunReport drives it: BuildQuery writes a
 * script that fills a temporary table and lets Groups add the grouped query, and the opened result
 * goes to the grid. FArchive decides the source table, the column aliases, the filter settings and
 * the month condition. Two windows are kept between runs, one per mode, so SetArchive has to run
 * before a window is shown.
 */
#include "RepPresMF.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AssetsSettings.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DBFlt.h"
#include "DateTexts.h"
#include "FltConfig.h"
#include "FltForm.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "MfSection.h"
#include "MfUtils.h"
#include "MonthYearEdit.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "SqlUtils.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

// Together with the mode suffix this is also the report id given to Groups, so rewording it
// changes the id as well as the caption.
const QString kName = QStringLiteral("Итоговая ведомость наличия ОС");

QString ModeSuffix(bool Archive) { return Archive ? QStringLiteral(" по архиву") : QStringLiteral(" по картотеке"); }

// Hands out the slot itself, so that the caller can store a new window in it. The QPointer turns
// null when its window is deleted by whatever route, and the next call then finds an empty slot.
QPointer<TrepPresMF>& ModeWindow(bool Archive) {
  static QPointer<TrepPresMF> windows[2];
  return windows[Archive ? 1 : 0];
}

}  // namespace

TrepPresMF::TrepPresMF(QWidget* Parent) : TFormReport(Parent) {
  setObjectName(QStringLiteral("repPresMF"));
  Query->SetDatabaseName(CurrentDatabaseName());

  PanelData = new QWidget(PgFlt);
  PanelData->setObjectName(QStringLiteral("PanelData"));
  auto* h = new QHBoxLayout(PanelData);
  h->setContentsMargins(4, 4, 4, 0);
  h->addWidget(new QLabel(QStringLiteral("Период последнего начисления амортизации"), PanelData));
  eCalcMY = NewMfMonthEdit(PanelData, "eCalcMY", false);
  h->addWidget(eCalcMY);
  h->addStretch(1);
  if (auto* l = qobject_cast<QBoxLayout*>(PgFlt->layout())) l->insertWidget(0, PanelData);
  const TDateTime calc = CalcPeriod();
  // With no charge period yet (zero), the current month is offered. The field holds a first day of
  // a month in both cases.
  eCalcMY->SetValue(calc.Value() > 0 ? MfMonthStart(calc) : MfMonthStart(TDateTime::FromDate(QDate::currentDate())));
  // Connected after the first SetValue, because the handler writes to FltCalcMY, which is still
  // null at this point. FormShow makes up for the missed first value.
  eCalcMY->OnChange = [this](QObject*) { eCalcMYChange(); };

  FltCalcMY = CreateFltField(QStringLiteral("TFltPeriodSimple"), flt, nullptr, QStringLiteral("c.CalcMY"), QString(),
                             QStringLiteral("Период последнего начисления амортизации"), QStringLiteral("FltCalcMY"), 0);
  FltCalcMY->SetUsrEdit(false);
  // One month, as a half-open range of days.
  FltCalcMY->OnSqlValue = [](TFltField* Field, const QString& Column, QString& Value, TReplaceSql& Replace) {
    // Only the lower bound is stored in the field and the upper one is derived: any day of March
    // 2024 gives from 1 March up to, but not including, 1 April 2024.
    const TDateTime m = MfMonthStart(TDateTime(static_cast<TFltNumeric*>(Field)->MinValue()));
    Value = QLatin1Char('(') + Column + QStringLiteral(">=") + SqlDateLiteral(m) + QStringLiteral(" AND ") + Column + QLatin1Char('<') +
            SqlDateLiteral(MfNextMonth(m)) + QLatin1Char(')');
    // Value already holds the column and both comparisons, so it stands for the whole condition.
    Replace = rsReplace;
  };
  FltFlgExit = AddMfFlgExitFilter(flt, 1, QStringLiteral("c.FlgExit"));
  // The "c." columns fit both modes, as BuildQuery gives the alias c to MFCard or to MFLoss. The
  // place and the ЦОУ are bound anew there, since their table depends on the mode.
  AddMfAttrFields(flt, F, FltFlgExit->GetIndex(), QStringLiteral("c."));
  if (AddMfPlaceFilter(flt, F, -1, QStringLiteral("Place"))) F.FltPlace->SetIsOn(false);
  AddMfCouFilter(flt, F, QStringLiteral("c.Reg"));
  AddMfCbcFilter(flt, F, QStringLiteral("c.CBC"));

  // Card is here the alias of the temporary table, whose columns the lists below use. In
  // BuildQuery's archive script the same alias means the real MFCard.
  Groups.BaseTable = QStringLiteral("#MFCard Card");
  Groups.IsGo = true;
  Groups.CanAutoRead = true;
  // Each entry is title, expression, alias and, if needed, a join. Only the ЦОУ needs one, because
  // the temporary table keeps its code and not its name.
  Groups.GrpFields().LoadFromStrings({
      QStringLiteral("ЦОУ;Reg.Name;RegName;LEFT OUTER JOIN AmbReg Reg ON Reg.Id=Card.Reg"),
      QStringLiteral("Наименование;Card.Name;gName"),
      QStringLiteral("Подразделение;Card.SbdName;gSbdName"),
      QStringLiteral("Мат.-отв.лицо;Card.EmpName;gEmpName"),
      QStringLiteral("Бюджет;Card.BudName;gBudName"),
      QStringLiteral("КБК;Card.Cbc;gCbc"),
      QStringLiteral("Балансовый счет;Card.Account;gAccount"),
      QStringLiteral("Шифр аналит.учета;Card.AnlCode;gAnlCode"),
      QStringLiteral("Шифр затрат;Card.LosCode;gLosCode"),
      QStringLiteral("Шифр оборудования;Card.EqpCode;gEqpCode"),
      QStringLiteral("Шифр норм амор.;Card.AmrCode;gAmrCode"),
      QStringLiteral("Группа амортизации;Card.GrpName;gGrpName"),
  });
  // The lookups below are used without a null test, so an alias renamed in the list above must be
  // renamed here too.
  TGroupedFields& g = Groups.GrpFields();
  g.FindByAlias(QStringLiteral("RegName"))->KeepType = true;
  for (const char* a : {"gName", "gEmpName", "gAnlCode", "gLosCode", "gEqpCode", "gAmrCode", "gGrpName"})
    g.FindByAlias(QLatin1String(a))->Visible = false;
  // These four are INT columns in the temporary table, unlike the texts around them.
  for (const char* a : {"gAnlCode", "gLosCode", "gEqpCode", "gAmrCode"}) g.FindByAlias(QLatin1String(a))->IsString = false;
  Groups.SumFields().LoadFromStrings({
      // The a's of the first title are Latin, as the saved layouts have it.
      QStringLiteral("Первонaчaльнaя стоимость;Card.Cost;sCost;curr"),
      QStringLiteral("Амортизационные отчисления;Card.LastSum;sLastSum;curr"),
      QStringLiteral("Износ на дату эксплуатации;Card.Loss;sLoss;curr"),
      QStringLiteral("Остаточная стоимость;Card.OstCost;sOstCost;curr"),
  });
  // Comes last because it uses the panel, the month field and the filled filter. A window for the
  // archive is switched over by its caller.
  SetArchive(false);
}

TrepPresMF::~TrepPresMF() = default;

// Switches the window to a mode and loads that mode's own filter settings. The filter is taken off
// its form while the ident changes, then put back before the restore, which needs the new ident:
// "1" for the archive, "0" for the cards. The month condition is left off here and FormShow turns
// it on.
void TrepPresMF::SetArchive(bool Value) {
  FArchive = Value;
  FltCalcMY->SetIsOn(false);
  PanelData->setVisible(Value);
  FilterForm()->SetFilter(nullptr);
  flt->SetIdent(Value ? QStringLiteral("1") : QStringLiteral("0"));
  FilterForm()->SetFilter(flt);
  RestoreFilterConfig(flt);
  QString caption;
  GetCaptionText(caption);
  setWindowTitle(caption);
  DesignCaption = caption;
}

// Copies the month from the editor into the filter, which is what the query reads.
void TrepPresMF::eCalcMYChange() { static_cast<TFltNumeric*>(FltCalcMY)->SetMinValue(MfMonthStart(eCalcMY->GetValue()).Value()); }

void TrepPresMF::GetCaptionText(QString& Text) { Text = MfCaption(kName + ModeSuffix(FArchive)); }

void TrepPresMF::GetOkCaption(QString& Text) { Text = QStringLiteral("Выполнить"); }

// Sets the two built-in conditions after the base class has shown the form, whatever the restored
// settings held: the month is on in archive mode only, the exit flag in both.
void TrepPresMF::FormShow() {
  TFormReport::FormShow();
  if (FArchive) eCalcMYChange();
  FltCalcMY->SetIsOn(FArchive);
  FltFlgExit->SetIsOn(true);
}

// Builds the title of the result, its parts separated by carriage returns: caption, month if that
// condition is on, organisation, then the user's filter.
void TrepPresMF::GetReportId(QString& Text) {
  GetCaptionText(Text);
  if (FltCalcMY->GetIsOn()) Text += QStringLiteral("\rна ") + DateTextLong(MfMonthStart(eCalcMY->GetValue()));
  Text += QLatin1Char('\r') + MfOrgName();
  if (flt->IsActive()) {
    // The two design fields stay out of the description.
    FltCalcMY->SetUsrEdit(false);
    FltFlgExit->SetUsrEdit(false);
    // The states are remembered and put back because the same fields take part in the WHERE of the
    // next run.
    const bool calcOn = FltCalcMY->GetIsOn(), exitOn = FltFlgExit->GetIsOn();
    FltCalcMY->SetIsOn(false);
    FltFlgExit->SetIsOn(false);
    // Asked again with both fields off: if nothing else was set, the description is empty and the
    // filter line is left out.
    const QString description = flt->IsActive() ? flt->GetCaptionText() : QString();
    FltCalcMY->SetIsOn(calcOn);
    FltFlgExit->SetIsOn(exitOn);
    FltFlgExit->SetUsrEdit(true);
    if (!description.isEmpty()) Text += QStringLiteral("\rФильтр: ") + description;
  }
}

// Writes the script in batches split by GO: create the table, insert the rows, work out the
// residual value and, for the archive, refresh the names. Groups then adds its part to the same
// Query.
void TrepPresMF::BuildQuery() {
  const bool A = FArchive;
  const bool P = SectionAssets() && SectionAssets()->HasPlaceColumns();
  TMfSection* s = SectionAssets();
  const int inv = s ? s->InvNumWidth() : 20;
  // The binding has to precede GetSqlWhere, which puts the column names into the text. In the
  // archive the ЦОУ comes from the card, and the place from the snapshot only if it has place
  // columns.
  BindMfColumn(F.FltCou, A ? QStringLiteral("Card.Reg") : QStringLiteral("c.Reg"));
  BindMfColumn(F.FltPlace, (!A || P) ? QStringLiteral("c.Place") : QStringLiteral("Card.Place"));
  const QString card = A ? QStringLiteral("Card.") : QStringLiteral("c.");
  QString where = flt->GetSqlWhere();
  AppendAndCond(where, MfStdConditions(card + QStringLiteral("BudCode"), card + QStringLiteral("Plan_Id")));

  QStringList sql;
  // The insert list and the SELECT match by position, so a column added to one needs its partner
  // at the same place in the other. An absent Cbc becomes '', which keeps NULL and empty codes in
  // one group.
  sql << QStringLiteral("DROP TABLE IF EXISTS tmp_MFCard;")
      << QStringLiteral("CREATE TEMP TABLE tmp_MFCard (OfcCode INT NULL, Name VARCHAR(60) NULL, Cost NUMERIC(19,4) NULL,"
                        " InvNum VARCHAR(%1) NULL, BudName VARCHAR(70) NULL, SbdCode INT NULL, SbdName VARCHAR(100) NULL,"
                        " EmpCode INT NULL, EmpName VARCHAR(90) NULL, Account VARCHAR(%2) NULL, Cbc VARCHAR(25) NULL,"
                        " Reg SMALLINT NULL, AnlCode INT NULL, LosCode INT NULL, EqpCode INT NULL, AmrCode INT NULL,"
                        " GrpName VARCHAR(80) NULL, Cnt INT NULL, LastSum NUMERIC(19,4) NULL, Loss NUMERIC(19,4) NULL,"
                        " OstCost NUMERIC(19,4) NULL)")
             .arg(inv > 0 ? inv : 20)
             .arg(AccPathSize())
      << QStringLiteral("GO")
      << QStringLiteral("INSERT INTO tmp_MFCard(Reg,OfcCode,Name,Cost,InvNum,BudName,SbdCode,SbdName,EmpCode,EmpName,"
                        "AnlCode,LosCode,EqpCode,AmrCode,Account,Cnt,LastSum,Loss,Cbc,GrpName)")
      << QStringLiteral("SELECT ") + (A ? QStringLiteral("Card.Reg,") : QStringLiteral("c.Reg,")) +
             QStringLiteral("OfcKey,c.Name,c.Cost,C.InvNum,Bud.Name,c.SbdCode,") + SubdivisionNameExpr(QStringLiteral("s")) +
             QStringLiteral(",c.EmpCode,") + EmployeeNameExpr(QStringLiteral("e")) +
             QStringLiteral(",c.AnlCode,c.LosCode,c.EqpCode,c.AmrCode,c.Account,1,c.LastSum,c.Loss,COALESCE(c.Cbc,''),Grp.Name");
  // The archive starts from MFLoss, so a snapshot row without a card still passes the join, with
  // NULL in the card's columns.
  if (A)
    sql << QStringLiteral("FROM MFLoss c LEFT OUTER JOIN MFCard Card ON Card.OfcKey=c.OfcCode")
        << QStringLiteral("LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id=Card.BudCode");
  else
    sql << QStringLiteral("FROM MFCard c") << QStringLiteral("LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id=c.BudCode");
  // OstCost is filled once the rows are in: cost 1000 and wear 250 give 750, and a NULL counts as
  // 0.
  sql << QStringLiteral("LEFT OUTER JOIN subdivision s ON s.keysbd=c.SbdCode")
      << QStringLiteral("LEFT OUTER JOIN MfAmrGroups Grp ON Grp.Id=c.AmrGroup")
      << QStringLiteral("LEFT OUTER JOIN employee e ON e.keyemp=c.EmpCode") << QStringLiteral("WHERE ") + where
      << QStringLiteral("GO") << QStringLiteral("UPDATE tmp_MFCard SET OstCost=COALESCE(Cost,0)-COALESCE(Loss,0)")
      << QStringLiteral("GO");
  // The names shown are the cards' current ones.
  if (A)
    sql << QStringLiteral("UPDATE tmp_MFCard SET Name=c.Name FROM MFCard c WHERE c.OfcKey=tmp_MFCard.OfcCode") << QStringLiteral("GO");
  Query->SQL().Assign(sql);
  Groups.BuildQuery(*Query);
}

// Runs the script and shows the result, dropping the temporary table and closing the query on
// failure as well, since the window and its Query live on for the next run.
void TrepPresMF::RunReport() {
  CloseDataSet(Query.get());
  try {
    BuildQuery();
    RunQueryScript(Query.get(), true);
  } catch (...) {
    DropMfTable(Query->DatabaseName(), QStringLiteral("#MFCard"));
    CloseDataSet(Query.get());
    throw;
  }
  // The grid works from the opened Query, so the table can go before it is shown.
  DropMfTable(Query->DatabaseName(), QStringLiteral("#MFCard"));
  Groups.FormatFields(*Query);
  ShowQueryPrintName = Groups.ReportId();
  QString title;
  GetReportId(title);
  try {
    ShowQueryGrid(Query.get(), title);
  } catch (...) {
    CloseDataSet(Query.get());
    throw;
  }
  CloseDataSet(Query.get());
}

// Opens the kept window of the mode, making it on first use. It has no parent, so the program's
// end is what frees it.
void ShowSummaryAvailability(bool Archive) {
  QPointer<TrepPresMF>& w = ModeWindow(Archive);
  if (!w) {
    w = new TrepPresMF();
    w->SetArchive(Archive);
    // Kept for the next run; gone with the program.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, w, [] { FreeSummaryAvailability(); });
  }
  w->Groups.SetReportId(kName + ModeSuffix(Archive));
  w->SetModeAndRecord(actView, nullptr);
  w->ShowModal();
}

// Deleting an empty slot does nothing and a deleted window empties its slot, so a repeated call
// does no harm.
void FreeSummaryAvailability() {
  delete ModeWindow(false).data();
  delete ModeWindow(true).data();
}
