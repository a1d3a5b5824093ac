#include "OborotTable.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "Employee.h"
#include "FltField.h"
#include "FltNumeric.h"
#include "QueryUtils.h"
#include "RspReportPeriod.h"
#include "RspSection.h"
#include "RspSettings.h"
#include "SqlUtils.h"
#include "TempTableBuild.h"
#include "WindowActions.h"

#include <QtCore/QDate>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kTmpOborot = QStringLiteral("#Oborot");

void Run(TAmbQuery& Q, const QStringList& Lines) { RunQueryLines(&Q, false, Lines); }

bool CardsPerBudget() {
  try {
    return RspSection()->CardByBudget();
  } catch (...) {
    return false;
  }
}

TDateTime FirstOfThisMonth() {
  const QDate today = QDate::currentDate();
  return TDateTime::EncodeDate(today.year(), today.month(), 1);
}

QString DayAfter(TDateTime D) { return SqlDateLiteral(TDateTime(D.Value() + 1)); }

QString MoneyTotal(Currency C) { return FormatCurr(QStringLiteral("#,##0.00"), C.Round(2, TRoundMode::HalfAway)); }

}  // namespace

TFormOborotTable::TFormOborotTable(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("FormOborotTable"));
  ByBudget = CardsPerBudget();
  auto* flt = EnsureDBFlt(this);
  flt->Title = QStringLiteral("Фильтр для Оборотной ведомости");
  FltBeg = qobject_cast<TCustomFltDate*>(CreateFltField(QStringLiteral("TFltDateSimple"), flt, nullptr, QStringLiteral("DateReg"), QString(),
                                                       QStringLiteral("Начало"), QStringLiteral("FltBeg"), FltFieldCount(flt, nullptr)));
  FltEnd = qobject_cast<TCustomFltDate*>(CreateFltField(QStringLiteral("TFltDateSimple"), flt, nullptr, QStringLiteral("DateReg"), QString(),
                                                       QStringLiteral("Окончание"), QStringLiteral("FltEnd"), FltFieldCount(flt, nullptr)));
  // The dates are the period of the batch, never a condition of the list's own.
  for (TCustomFltDate* f : {FltBeg, FltEnd}) {
    f->ToSQL = false;
    f->CanRestored = false;
  }
  const TRspReportPeriod& p = ReportPeriod();
  FltBeg->SetValue(p.Start.IsZero() ? FirstOfThisMonth().Value() : p.Start.Value());
  FltEnd->SetValue(p.End.IsZero() ? FirstOfThisMonth().Value() : p.End.Value());
  FltBeg->SetIsOn(true);
  FltEnd->SetIsOn(true);
  FltCou = AddCouFilter(flt, QStringLiteral("Reg"));
  if (FltCou) FltCou->ToSQL = false;

  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("CodeEmp");
  DefaultOrder = QStringLiteral("EmpName");
  SetStoreColumns(true);
  // A row of the statement has no window of its own to view it in.
  SetActions(MakeActionSet({actFilter, actSort}));
  SetRights(MakeActionSet({actView, actFilter, actSort}));

  QWidget* grid = PanelGrid->takeCentralWidget();
  auto* centre = new QWidget(PanelGrid);
  auto* layout = new QVBoxLayout(centre);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(grid, 1);
  LTotals = new QLabel(centre);
  LTotals->setObjectName(QStringLiteral("LTotals"));
  layout->addWidget(LTotals);
  PanelGrid->setCentralWidget(centre);
  UpdateCaption();
  resize(1000, 520);
}

TFormOborotTable::~TFormOborotTable() = default;

TDateTime TFormOborotTable::PeriodStart() const { return TDateTime(FltBeg->Value()); }
TDateTime TFormOborotTable::PeriodEnd() const { return TDateTime(FltEnd->Value()); }

void TFormOborotTable::UpdateCaption() {
  QString text = QStringLiteral("Оборотная ведомость ") + PeriodText(false, PeriodStart(), PeriodEnd());
  if (ByBudget && CurrentBudCode() != 0) text += QStringLiteral(" (") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(text);
}

bool TFormOborotTable::EditFilter() {
  if (!TGridTools::EditFilter()) return false;
  TRspReportPeriod& p = ReportPeriod();
  p.Start = PeriodStart();
  p.End = PeriodEnd();
  UpdateCaption();
  return true;
}

QString TFormOborotTable::CommonCondition(const QString& Alias) const {
  QString cond = RspSettings().PlaceCondition(Alias + QStringLiteral(".Place"));
  QString cou;
  CouCondition(QString(), OwnCouNo(), FltCou, cou, Alias + QStringLiteral(".Reg"));
  AppendAndCond(cond, cou);
  return cond.isEmpty() ? QString() : QStringLiteral("AND ") + cond;
}

QString TFormOborotTable::BudgetCondition(const QString& Alias) const {
  return ByBudget && CurrentBudCode() != 0 ? QStringLiteral("AND ") + Alias + QStringLiteral(".BudCode=") + SqlIntLiteral(CurrentBudCode())
                                           : QString();
}

void TFormOborotTable::PrepareQuery() {
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  const QString start = SqlDateLiteral(PeriodStart());
  const QString afterEnd = DayAfter(PeriodEnd());
  const QString sameBud = ByBudget ? QStringLiteral("AND COALESCE(Src.BudCode,0)=COALESCE(Dst.BudCode,0)") : QString();
  const QString signedSum = QStringLiteral("SUM(CASE COALESCE(%1.FlgDir,0) WHEN 0 THEN %1.SumDoc ELSE -%1.SumDoc END)");
  RunDroppingTable(&q, kTmpOborot, [&] {
    Run(q, {QStringLiteral("DROP TABLE IF EXISTS tmp_Oborot")});
    Run(q, {QStringLiteral("CREATE TEMP TABLE tmp_Oborot (NN SMALLINT, CodeEmp INT, DateRest TIMESTAMP(0), DbBeg NUMERIC(19,4),"
                           " CrBeg NUMERIC(19,4), DbOb NUMERIC(19,4), CrOb NUMERIC(19,4), DbEnd NUMERIC(19,4), CrEnd NUMERIC(19,4)") +
                (ByBudget ? QStringLiteral(", BudCode INT)") : QStringLiteral(")"))});
    const QString bud = ByBudget ? QStringLiteral(",BudCode") : QString();
    // Card balances.
    Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,CodeEmp,DateRest,DbBeg") + bud + QLatin1Char(')'),
            QStringLiteral("SELECT 0,Card.CodeEmp,Card.DateRest,Card.SumRest") + (ByBudget ? QStringLiteral(",COALESCE(Card.BudCode,0)") : QString()),
            QStringLiteral("FROM RSPCARD Card WHERE Card.DateRest<") + afterEnd, CommonCondition(QStringLiteral("Card")),
            BudgetCondition(QStringLiteral("Card"))});
    // Documents between the card's date and the period start.
    Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,CodeEmp,DbBeg) SELECT 1,Dst.CodeEmp,") + signedSum.arg(QStringLiteral("Src")),
            QStringLiteral("FROM tmp_Oborot Dst JOIN RSPDOC Src ON Src.CodeEmp=Dst.CodeEmp ") + sameBud,
            QStringLiteral("WHERE Dst.NN=0 AND Src.DateReg<") + start + QStringLiteral(" AND Src.DateReg>=Dst.DateRest"),
            CommonCondition(QStringLiteral("Src")), BudgetCondition(QStringLiteral("Src")), QStringLiteral("GROUP BY Dst.CodeEmp")});
    // Persons without a card: all their documents before the start.
    Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,CodeEmp,DbBeg) SELECT 1,Dst.CodeEmp,") + signedSum.arg(QStringLiteral("Dst")),
            QStringLiteral("FROM RSPDOC Dst LEFT OUTER JOIN tmp_Oborot Src ON Src.CodeEmp=Dst.CodeEmp AND Src.NN=0 ") + sameBud,
            QStringLiteral("WHERE Src.CodeEmp IS NULL AND Dst.DateReg<") + start, CommonCondition(QStringLiteral("Dst")),
            BudgetCondition(QStringLiteral("Dst")), QStringLiteral("GROUP BY Dst.CodeEmp")});
    // Turnover of the period, both days included.
    for (int dir : {0, 1})
      Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,CodeEmp,") + (dir == 0 ? QStringLiteral("DbOb") : QStringLiteral("CrOb")) +
                  QStringLiteral(") SELECT 1,Doc.CodeEmp,SUM(Doc.SumDoc) FROM RSPDOC Doc"),
              QStringLiteral("WHERE Doc.DateReg>=") + start + QStringLiteral(" AND Doc.DateReg<") + afterEnd +
                  QStringLiteral(" AND COALESCE(Doc.FlgDir,0)=") + SqlIntLiteral(dir),
              CommonCondition(QStringLiteral("Doc")), BudgetCondition(QStringLiteral("Doc")), QStringLiteral("GROUP BY Doc.CodeEmp")});
    Run(q, {QStringLiteral("INSERT INTO tmp_Oborot (NN,CodeEmp,DbBeg,DbOb,CrOb,DbEnd)"),
            QStringLiteral("SELECT 2,CodeEmp,SUM(DbBeg),SUM(DbOb),SUM(CrOb),COALESCE(SUM(DbBeg),0)+COALESCE(SUM(DbOb),0)-COALESCE(SUM(CrOb),0)"),
            QStringLiteral("FROM tmp_Oborot GROUP BY CodeEmp"),
            QStringLiteral("HAVING COALESCE(SUM(DbBeg),0)<>0 OR COALESCE(SUM(DbOb),0)<>0 OR COALESCE(SUM(CrOb),0)<>0")});
    Run(q, {QStringLiteral("DELETE FROM tmp_Oborot WHERE NN<>2")});
    // A negative balance is a credit one.
    Run(q, {QStringLiteral("UPDATE tmp_Oborot SET CrBeg=-DbBeg, DbBeg=0 WHERE DbBeg<0")});
    Run(q, {QStringLiteral("UPDATE tmp_Oborot SET CrEnd=-DbEnd, DbEnd=0 WHERE DbEnd<0")});
    RunQueryLines(&q, true, {QStringLiteral("SELECT SUM(DbBeg),SUM(CrBeg),SUM(DbOb),SUM(CrOb),SUM(DbEnd),SUM(CrEnd) FROM tmp_Oborot")});
    QStringList parts;
    for (int i = 0; i < 6; ++i) {
      Totals[i] = q.Fields(i)->IsNull() ? Currency() : q.Fields(i)->AsCurrency();
      parts << MoneyTotal(Totals[i]);
    }
    q.Close();
    LTotals->setText(QStringLiteral(" Итого: ") + parts.join(QStringLiteral("   ")));
    PrepareAndOpenQuery();
  });
}

void TFormOborotTable::BuildQuery() {
  TGridTools::BuildQuery();
  TEmpRefClass* emp = EmployeeRef();
  QString order;
  GetOrderByClause(order);
  QStringList sql{QStringLiteral("SELECT Tmp.CodeEmp,") + (emp ? emp->QualifiedName(QStringLiteral("Emp")) : QStringLiteral("Emp.family")) +
                      QStringLiteral(" EmpName,Tmp.DbBeg,Tmp.CrBeg,Tmp.DbOb,Tmp.CrOb,Tmp.DbEnd,Tmp.CrEnd"),
                  QStringLiteral("FROM tmp_Oborot Tmp"),
                  emp ? emp->GetJoin(QStringLiteral("Emp"), QStringLiteral("Tmp.CodeEmp"))
                      : QStringLiteral("LEFT OUTER JOIN Employee Emp ON Emp.keyemp=Tmp.CodeEmp"),
                  order};
  qSelect->SQL().Assign(sql);
}

void TFormOborotTable::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Ф.И.О;EmpName;25") << QStringLiteral("Нач.дебет;DbBeg;12") << QStringLiteral("Нач.кредит;CrBeg;12")
       << QStringLiteral("Дебет;DbOb;12") << QStringLiteral("Кредит;CrOb;12") << QStringLiteral("Кон.дебет;DbEnd;12")
       << QStringLiteral("Кон.кредит;CrEnd;12");
}
