/*
 * Builds a general ledger: opening balances of the year and of the period, turnovers and closing
 * balances per account, split on request by centre, CBC, COSGU and journal, with a total. The
 * dialog fills the shared report parameters, the MB0511811 options and some window fields.
 * PrepareQuery then has BuildTable run the balance calculator twice, fold its output into
 * tmp_EndMainBook, add journal and COSGU rows, and put balances on their sides before the grid
 * selects the table. In that table NN 0 marks finished rows, 1 rows still to be folded and 4 the
 * total, and the steps rely on this.
 */
#include "GridMB0511811.h"

#include "AccReportUtils.h"
#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhCombos.h"
#include "BuhOstCalc.h"
#include "BuhRefs.h"
#include "BuhRepParams.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "FldRec.h"
#include "Firm.h"
#include "GridMessage.h"
#include "GridProvDblClick.h"
#include "PrintPanel.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtCore/QDate>
#include <QtCore/QSet>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <memory>

namespace {

// The current row's field Name, trimmed text or whole number; empty or 0 without the field.
QString RowText(TDataSet* Ds, const char* Name) {
  TField* f = Ds->FindField(QLatin1String(Name));
  return f ? f->AsString().trimmed() : QString();
}

int RowNumber(TDataSet* Ds, const char* Name) {
  TField* f = Ds->FindField(QLatin1String(Name));
  return f ? f->AsInteger() : 0;
}

// Two spellings of one table: the calculator is given the '#' name, which AddCosguBalances
// resolves with TempTableName for the COSGU pair, while the SQL written here uses the tmp_ name.
// They have to be changed together.
const QString kCalc = QStringLiteral("#MB0511811");
const QString kCalcTable = QStringLiteral("tmp_MB0511811");
const QString kCosgu = QStringLiteral("#MB0511811Cosgu");
const QString kCosguTable = QStringLiteral("tmp_MB0511811Cosgu");
const QString kEnd = QStringLiteral("tmp_EndMainBook");
// Holds the period's entries of both sides for the calculator as well as for the COSGU pass, so it
// is filled even when COSGU detail is off.
const QString kCosguEntries = QStringLiteral("tmp_MB0511811CosguPrv");

QString Lit(const QString& S) { return SqlStrLiteral(S); }
QString D(TDateTime Date) { return SqlDateLiteral(Date); }
// Budget 0 does not drop the condition but matches nothing: BudEq("Src.BudCode") gives " AND
// Src.BudCode=5" for budget 5 and " AND 1=0" for none.
QString BudEq(const QString& Column) {
  return CurrentBudCode() != 0 ? QStringLiteral(" AND ") + Column + QLatin1Char('=') + SqlIntLiteral(CurrentBudCode()) : QStringLiteral(" AND 1=0");
}

// The centres' table of the accounting connection.
QString CouTable() {
  // A reference with a table of its own is used directly. Otherwise tmp_Cou serves, and
  // EnsureCouTable is called before its name is returned, because the caller puts the name
  // straight into a subquery.
  if (TCouRef* ref = CouRef(); ref && !ref->GetTableName().isEmpty() && ref->GetTableName() != QLatin1String("tmp_Cou")) return ref->GetTableName();
  if (TAmbDatabase* db = FindAmbDatabase(BuhDatabaseName())) EnsureCouTable(db);
  return QStringLiteral("tmp_Cou");
}

// The state test of the entry side's centre, as the calculator applies it: "not closed" keeps a
// centre the table does not know.
QString ClosedCouSql(int IsClose, const QString& Column) {
  // Modes 0 and 1 test the state; any other value, such as 2 for "Все" in the dialog, gives empty
  // text and thus no test.
  if (IsClose != 0 && IsClose != 1) return {};
  // The probe looks for a closed centre, so the open case is its negation. An entry with a NULL
  // centre finds no row and therefore counts as not closed; so does a centre whose IsClose is
  // NULL.
  const QString probe = QStringLiteral("EXISTS (SELECT 1 FROM ") + CouTable() + QStringLiteral(" Reg WHERE Reg.Id=") + Column +
                        QStringLiteral(" AND COALESCE(Reg.IsClose,0)<>0)");
  return IsClose == 0 ? QStringLiteral("NOT ") + probe : probe;
}

// The balance calculator with the COSGU balances of the main book's CBC rows.
class TMainBookOstCalc : public TBuhOstCalc {
public:
  // The main book's rows (Tmp).
  QString EndTable;
  int IsClose = 2;

  void AddCosguBalances(bool OpeningOnly);
  void AddCosguSide(const QString& Column, const QString& Side, bool OnlyByCosgu, const QString& DateCondition, const QString& Entries = QString());

private:
  // Picks the finished CBC rows, the parents that COSGU sums are gathered for. Journal rows carry
  // IsCOSGU 1 as well and stay out, so their presence does not double a sum.
  QString CosguRows() const {
    return QStringLiteral("Tmp.NN=0 AND COALESCE(Tmp.IsCBC,0)<>0 AND COALESCE(Tmp.IsCOSGU,0)=0");
  }
  QString Closed(const QString& Column) const {
    const QString c = ClosedCouSql(IsClose, Column);
    return c.isEmpty() ? QString() : QStringLiteral(" AND ") + c;
  }
};

// Gathers the opening balance and, unless OpeningOnly, the turnovers per COSGU for the CBC rows of
// the book. With stored balances of 1 January and a period from 1 March, the opening is the stored
// sums plus the entries from 1 January up to, but not including, 1 March. Without stored balances
// it is made of the entries before 1 March, however old.
void TMainBookOstCalc::AddCosguBalances(bool OpeningOnly) {
  const QString c = TempTableName(CosguTable);
  StartCosgu(EndTable);
  const bool closed = DateClose != TDateTime();
  if (closed) {
    LogStep(QStringLiteral("Добавление сумм с остатков"));
    QString cou;
    CouCondition(QStringLiteral("AND"), CouNo, CouFilter, cou, QStringLiteral("Src.Reg"));
    const QString cbc = QStringLiteral("left(COALESCE(Src.CBC,''),20)");
    // Stored balances are read for rows with ByCosgu set. The join takes in subaccounts, so a row
    // of 201 also collects what is stored for 201.11; records without a COSGU code are passed
    // over.
    Queue({QStringLiteral("INSERT INTO ") + c + QStringLiteral(" (NN,Path,ByCosgu,CBC,COSGU,") + IfByReg(QStringLiteral("Reg,")) + QStringLiteral("DebBeg,CreBeg)"),
          QStringLiteral("SELECT 1,Tmp.Path,Tmp.ByCosgu,") + cbc + QStringLiteral(",Src.COSGU,") + IfByReg(QStringLiteral("COALESCE(Src.Reg,0),")) +
              QStringLiteral("SUM(ROUND(Src.DebBeg,2)),SUM(ROUND(Src.CreBeg,2))"),
          QStringLiteral("FROM ") + EndTable + QStringLiteral(" Tmp JOIN buhost Src ON ") + AccOrSubAccCondSqlExpr(QStringLiteral("Src.Path"), QStringLiteral("Tmp.Path")),
          QStringLiteral("WHERE ") + CosguRows() + CbcMaskCond(QStringLiteral("Src.CBC"), QStringLiteral(" AND ")) +
              QStringLiteral(" AND COALESCE(Tmp.ByCosgu,0)<>0 AND Src.DateClose=") + D(DateClose) + BudEq(QStringLiteral("Src.BudCode")),
          QStringLiteral("AND ") + cbc + QStringLiteral("=Tmp.CBC AND COALESCE(Src.COSGU,'')<>''") +
              IfByReg(QStringLiteral(" AND COALESCE(Src.Reg,0)=COALESCE(Tmp.Reg,0)")),
          cou, Closed(QStringLiteral("Src.Reg")), QStringLiteral("AND ") + PlanIdCondSql(QStringLiteral("Src.Plan_Id")),
          QStringLiteral("GROUP BY Tmp.Path,Tmp.ByCosgu,") + cbc + QStringLiteral(",Src.COSGU") + IfByReg(QStringLiteral(",COALESCE(Src.Reg,0)"))});
    // When the period starts on the date of the stored balances, the interval between them is
    // empty and both passes are saved.
    if (DateBeg > DateClose) {
      const QString cond = QStringLiteral("AND Src.DateReg<") + D(DateBeg) + QStringLiteral(" AND Src.DateReg>=") + D(DateClose);
      LogStep(QStringLiteral("Добавление нач.сальдо по дебету"));
      AddCosguSide(QStringLiteral("DebBeg"), QStringLiteral("Deb"), true, cond);
      LogStep(QStringLiteral("Добавление нач.сальдо по кредиту"));
      AddCosguSide(QStringLiteral("CreBeg"), QStringLiteral("Cre"), true, cond);
    }
  } else {
    const QString cond = QStringLiteral("AND Src.DateReg<") + D(DateBeg);
    LogStep(QStringLiteral("Добавляем нач.сальдо по дебету"));
    AddCosguSide(QStringLiteral("DebBeg"), QStringLiteral("Deb"), true, cond);
    LogStep(QStringLiteral("Добавляем нач.сальдо по кредиту"));
    AddCosguSide(QStringLiteral("CreBeg"), QStringLiteral("Cre"), true, cond);
  }
  if (!OpeningOnly) {
    // The period's turnovers come from the entries the book read for the calculator.
    LogStep(QStringLiteral("Добавляем обороты по дебету"));
    // Turnovers are split for CBC rows without ByCosgu too (OnlyByCosgu is false). The date
    // condition is empty because the table holds just the period's entries.
    AddCosguSide(QStringLiteral("DebSum"), QStringLiteral("Deb"), false, QString(), kCosguEntries);
    LogStep(QStringLiteral("Добавляем обороты по кредиту"));
    AddCosguSide(QStringLiteral("CreSum"), QStringLiteral("Cre"), false, QString(), kCosguEntries);
  }
  // BuildTable reads the COSGU table right after this call, so the queued statements have to be
  // carried out before it returns.
  Flush();
}

// Entries: the period's entries of the plan a row a side (as the calculator's PeriodEntries,
// with COSGU), read instead of BUHPROV.
void TMainBookOstCalc::AddCosguSide(const QString& Column, const QString& Side, bool OnlyByCosgu, const QString& DateCondition, const QString& Entries) {
  // Adds one side's sums into the column named by Column. It reads either BUHPROV, where plan,
  // date and budget are tested here, or a table prepared by ReadPeriodEntries, where plan and
  // dates were tested on filling and DateCondition is ignored.
  const QString c = TempTableName(CosguTable);
  // The prepared table has one set of columns for both sides, so the side prefix is dropped: for
  // Deb the centre is Src.DebReg in BUHPROV and Src.Reg in the prepared table, where Side 1 picks
  // the debits.
  const QString S = Entries.isEmpty() ? Side : QString();
  const QString acc = Entries.isEmpty() ? QStringLiteral("Src.") + Side : QStringLiteral("Src.Path");
  const QString reg = QStringLiteral("Src.") + S + QStringLiteral("Reg");
  const QString cbc = QStringLiteral("left(COALESCE(Src.") + S + QStringLiteral("CBC,''),20)");
  const QString cosgu = QStringLiteral("Src.") + S + QStringLiteral("COSGU");
  QString cou;
  CouCondition(QStringLiteral("AND"), CouNo, CouFilter, cou, reg);
  // The side's entries are summed by account, code and centre first, then spread over the CBC
  // rows: one pass over the entries whatever the number of rows.
  const QString keys = acc + QLatin1Char(',') + cbc + QLatin1Char(',') + cosgu + IfByReg(QStringLiteral(",COALESCE(") + reg + QStringLiteral(",0)"));
  // The inner SELECT groups by the entry's own account, the outer one by the row's path. Entries
  // of 30 on 201.11 and 20 on 201.34 with the same CBC and COSGU give two inner rows, and the row
  // of 201 gets 50. Under ByReg the centre must match as well, a missing one counting as 0.
  Queue({QStringLiteral("INSERT INTO ") + c + QStringLiteral(" (NN,Path,") + IfByReg(QStringLiteral("Reg,")) + QStringLiteral("ByCosgu,CBC,COSGU,") + Column +
            QLatin1Char(')'),
        QStringLiteral("SELECT 1,Tmp.Path,") + IfByReg(QStringLiteral("S.Reg,")) + QStringLiteral("Tmp.ByCosgu,S.Cbc,S.Cosgu,SUM(S.Total)"),
        QStringLiteral("FROM ") + EndTable + QStringLiteral(" Tmp JOIN (SELECT ") + acc + QStringLiteral(" AS Acc,") + cbc + QStringLiteral(" AS Cbc,") + cosgu +
            QStringLiteral(" AS Cosgu,") + IfByReg(QStringLiteral("COALESCE(") + reg + QStringLiteral(",0) AS Reg,")) +
            QStringLiteral("SUM(ROUND(Src.SumPrv,2)) AS Total FROM ") + (Entries.isEmpty() ? QStringLiteral("BUHPROV") : Entries) + QStringLiteral(" Src"),
        QStringLiteral("  WHERE ") +
            (Entries.isEmpty() ? PlanIdCondSql(QStringLiteral("Src.Plan_Id")) + QLatin1Char(' ') + DateCondition + BudEq(QStringLiteral("Src.BudCode")) + QStringLiteral(" AND ")
                               : QStringLiteral("Src.Side=") + (Side == QLatin1String("Deb") ? QStringLiteral("1") : QStringLiteral("2")) +
                                     BudEq(QStringLiteral("Src.BudCode")) + QStringLiteral(" AND ")) +
            QStringLiteral("COALESCE(") + cosgu + QStringLiteral(",'')<>''") + CbcMaskCond(QStringLiteral("Src.") + S + QStringLiteral("CBC"), QStringLiteral(" AND ")),
        cou, Closed(reg), QStringLiteral("  GROUP BY ") + keys + QStringLiteral(") S ON ") + AccOrSubAccCondSqlExpr(QStringLiteral("S.Acc"), QStringLiteral("Tmp.Path")) +
            QStringLiteral(" AND S.Cbc=Tmp.CBC") + IfByReg(QStringLiteral(" AND S.Reg=COALESCE(Tmp.Reg,0)")),
        QStringLiteral("WHERE ") + CosguRows() + (OnlyByCosgu ? QStringLiteral(" AND COALESCE(Tmp.ByCosgu,0)<>0") : QString()),
        QStringLiteral("GROUP BY Tmp.Path,Tmp.ByCosgu,S.Cbc,S.Cosgu") + IfByReg(QStringLiteral(",S.Reg"))});
}

bool OstHas(bool Cosgu) {
  TBuhSection* s = BuhSection();
  if (!s || !s->Database()) return false;
  return Cosgu ? s->HasOstCOSGU() : s->HasOstCBC();
}

// BuildTable derives the column definitions, the names and the sums of the total from this list in
// the same order, so an amount added here reaches all three.
const char* const kMoney[] = {"DbBegYear", "CrBegYear", "DbBegMonth", "CrBegMonth", "DebSum", "CreSum", "DbEndMonth", "CrEndMonth"};

}  // namespace

// One object for the program run, handed out by reference. A new window sets ByCOSGU and ByZho
// afresh; YearBeg and SumByAcc keep what the last accepted dialog wrote.
TMB0511811Options& MB0511811Options() {
  static TMB0511811Options o;
  return o;
}
void ResetMB0511811Options() { MB0511811Options() = TMB0511811Options(); }

// ==== TFormFltMB0511811 ====

TFormFltMB0511811::TFormFltMB0511811(QWidget* Parent)
    : TFormFltMBook(Parent, "FormFltMB0511811",
                    {QStringLiteral("DateBeg SMALLDATETIME"), QStringLiteral("DateEnd SMALLDATETIME"), QStringLiteral("DatePrint SMALLDATETIME"),
                     QStringLiteral("ByCBC INT"), QStringLiteral("ByCOSGU INT"), QStringLiteral("ByZho INT"), QStringLiteral("ByBranch INT"),
                     QStringLiteral("IsClose INT")}) {
  DesignCaption = QStringLiteral("Фильтр \"Главная книга\"");
  setWindowTitle(DesignCaption);
  auto* dates = new QWidget(PMain);
  auto* dl = new QHBoxLayout(dates);
  dl->setContentsMargins(0, 0, 0, 0);
  dl->addWidget(new QLabel(QStringLiteral("Начало года"), dates));
  EDateYearMin = new TDateEdit(dates);
  EDateYearMin->setObjectName(QStringLiteral("EDateYearMin"));
  EDateYearMin->setFixedWidth(110);
  dl->addWidget(EDateYearMin);
  dl->addWidget(new QLabel(QStringLiteral("На"), dates));
  EDatePrint = new TDateEdit(dates);
  EDatePrint->setObjectName(QStringLiteral("EDatePrint"));
  EDatePrint->SetFieldName(QStringLiteral("DatePrint"));
  EDatePrint->setFixedWidth(110);
  dl->addWidget(EDatePrint);
  dl->addStretch(1);
  PlaceAt(dates, 7);

  auto* cbc = new QWidget(PMain);
  auto* cl = new QHBoxLayout(cbc);
  cl->setContentsMargins(0, 0, 0, 0);
  cl->addWidget(new QLabel(QStringLiteral("КБК"), cbc));
  ECBC = new QLineEdit(cbc);
  ECBC->setObjectName(QStringLiteral("ECBC"));
  ECBC->setMaxLength(20);
  cl->addWidget(ECBC, 1);
  ECBCButton = new QToolButton(cbc);
  ECBCButton->setObjectName(QStringLiteral("ECBCButton"));
  ECBCButton->setText(QStringLiteral("..."));
  cl->addWidget(ECBCButton);
  connect(ECBCButton, &QToolButton::clicked, this, [this] { SelectCbcForEdit(ECBC, true); });
  PlaceAt(cbc, 8);

  auto* boxes = new QWidget(PMain);
  boxes->setObjectName(QStringLiteral("PChecks"));
  auto* bl = new QVBoxLayout(boxes);
  bl->setContentsMargins(0, 0, 0, 4);
  EByCBC = AddCheck("EByCBC", QStringLiteral("Расшифровывать по КБК"), boxes);
  EByCOSGU = AddCheck("EByCOSGU", QStringLiteral("Расшифровывать по КОСГУ"), boxes);
  const bool ostCosgu = OstHas(true);
  const bool ostCbc = OstHas(false);
  // Without COSGU balances the COSGU box is hidden and the journal rows are what shows the COSGU
  // codes, hence the other caption of this box.
  EByZho = AddCheck("EByZho", ostCosgu ? QStringLiteral("Расшифровывать по ") + ZhoNumCaption() : QStringLiteral("Расшифровывать по КОСГУ"), boxes);
  ESumByAcc = AddCheck("ESumByAcc", QStringLiteral("Сумма по счету"), boxes);
  for (QCheckBox* c : {EByCBC, EByCOSGU, EByZho, ESumByAcc}) bl->addWidget(c);
  // Hidden boxes leave no gap: the layout closes up.
  EByCOSGU->setVisible(ostCbc && ostCosgu);
  EByZho->setVisible(ostCbc);
  // toggled also fires on setChecked from code, clicked just on a click. So the rules between CBC
  // and COSGU act while EditFilter fills the boxes, whereas setting a source box by setChecked
  // does not overwrite the CBC choice.
  connect(EByCBC, &QCheckBox::toggled, this, [this] { EByCBCAfterUpdateRecord(); });
  connect(EByCOSGU, &QCheckBox::toggled, this, [this] { EByCOSGUAfterUpdateRecord(); });
  for (QCheckBox* c : {ESrcFinBudget, ESrcFinPD, ESrcFinCS}) connect(c, &QCheckBox::clicked, this, [this] { ESrcFinBudgetClick(); });
  PlaceAt(boxes, 9);

  RGClose = new QGroupBox(QStringLiteral("Состояние ЦОУ"), PMain);
  RGClose->setObjectName(QStringLiteral("RGClose"));
  auto* rl = new QHBoxLayout(RGClose);
  const QString items[] = {QStringLiteral("Не закрытые"), QStringLiteral("Закрытые"), QStringLiteral("Все")};
  // The button's index is the mode itself: 0 not closed, 1 closed, 2 no test, as ClosedCouSql
  // reads it. Reordering the captions would change what is filtered.
  for (int i = 0; i < 3; ++i) {
    RGCloseItems[i] = new QRadioButton(items[i], RGClose);
    RGCloseItems[i]->setObjectName(QStringLiteral("RGClose%1").arg(i));
    rl->addWidget(RGCloseItems[i]);
  }
  RGCloseItems[0]->setChecked(true);
  PlaceAt(RGClose, 10);
  resize(500, 10);
}

void TFormFltMB0511811::FormShow() {
  TFormFltMBook::FormShow();
  EDateYearMin->SetDate(YearMin);
}

// A zero date is kept as NULL and comes back as an empty TDateTime, which BeforePrintGrid prints
// as nothing.
void TFormFltMB0511811::SetDatePrint(TDateTime Value) {
  if (Value.IsZero()) Field("DatePrint")->Clear();
  else Field("DatePrint")->SetAsDateTime(Value);
}
TDateTime TFormFltMB0511811::DatePrint() const { return Field("DatePrint")->IsNull() ? TDateTime() : Field("DatePrint")->GetAsDateTime(); }

void TFormFltMB0511811::SetIsClose(int Value) {
  Field("IsClose")->SetAsInteger(Value);
  if (Value >= 0 && Value < 3) RGCloseItems[Value]->setChecked(true);
}
int TFormFltMB0511811::IsClose() const {
  for (int i = 0; i < 3; ++i)
    if (RGCloseItems[i]->isChecked()) return i;
  return 0;
}

// COSGU detail hangs below CBC rows, so it is switched off with them. isHidden is used because it
// tells a box hidden on purpose from one whose window is not shown yet, which isVisible would not.
void TFormFltMB0511811::EByCBCAfterUpdateRecord() {
  if (!EByCBC->isChecked() && !EByCOSGU->isHidden()) EByCOSGU->setChecked(false);
}

// The two handlers do not chase each other: ticking COSGU ticks CBC, and the handler of CBC acts
// just on unticking.
void TFormFltMB0511811::EByCOSGUAfterUpdateRecord() {
  if (EByCOSGU->isChecked()) EByCBC->setChecked(true);
}

// CBC detail follows the sources: ticked with the budget source or with none of the three chosen,
// unticked when just the others are. The user can still change the box afterwards.
void TFormFltMB0511811::ESrcFinBudgetClick() {
  const bool none = !ESrcFinBudget->isChecked() && !ESrcFinPD->isChecked() && !ESrcFinCS->isChecked();
  EByCBC->setChecked(ESrcFinBudget->isChecked() || none);
}

// ==== TGridMB0511811 ====

TGridMB0511811::TGridMB0511811(QWidget* Parent) : TGridPrint(Parent) {
  setObjectName(QStringLiteral("GridMB0511811"));
  setWindowTitle(QStringLiteral("Главная книга"));
  AskFilter = true;
  qSelect->SetDatabaseName(BuhDatabaseName());
  SetActions(MakeActionSet({actFilter, actPrint}));
  SetRights(MakeActionSet({actView, actFilter, actPrint}));
  SetStoreColumns(true);
  TMB0511811Options& o = MB0511811Options();
  const bool cosgu = OstHas(true);
  // One of the two details starts switched on, depending on whether the section keeps COSGU
  // balances, whatever the last window chose.
  o.ByCOSGU = cosgu;
  o.ByZho = !cosgu;
  FltCou = AddHeadCouFilter(EnsureDBFlt(this), QStringLiteral("Reg"));
  // The report writes the centres' condition itself.
  if (FltCou) FltCou->ToSQL = false;

  // The printed title of the state form.
  const auto label = [this](const char* Name, const QString& Text, int X, int Y, int W, TAlignment Align = taLeftJustify) {
    auto* l = new TprLabel(TitlePP, Text);
    if (Name) l->setObjectName(QLatin1String(Name));
    l->setGeometry(X, Y, W, 18);
    l->SetAlignment(Align);
    return l;
  };
  LMOShifr = label("LMOShifr", QString(), 160, 4, 420, taCenter);
  LAcc = label("LAcc", QString(), 160, 24, 420, taCenter);
  LDateProp = label("LDateProp", QString(), 160, 44, 420, taCenter);
  label(nullptr, QStringLiteral("КОДЫ"), 620, 4, 100, taCenter);
  label(nullptr, QStringLiteral("Форма по ОКУД"), 500, 24, 116, taRightJustify);
  label(nullptr, QStringLiteral("0504072"), 620, 24, 100, taCenter);
  label(nullptr, QStringLiteral("Дата"), 500, 44, 116, taRightJustify);
  LDate = label("LDate", QString(), 620, 44, 100, taCenter);
  label(nullptr, QStringLiteral("Учреждение"), 4, 64, 150);
  LFirmName = label("LFirmName", QString(), 160, 64, 336);
  label(nullptr, QStringLiteral("по ОКПО"), 500, 64, 116, taRightJustify);
  LFirmShifr = label("LFirmShifr", QString(), 620, 64, 100, taCenter);
  label(nullptr, QStringLiteral("Структурное подразделение"), 4, 84, 250);
  label(nullptr, QStringLiteral("Главный распорядитель (распорядитель)"), 4, 104, 330);
  label(nullptr, QStringLiteral("по РПБС"), 500, 104, 116, taRightJustify);
  label(nullptr, QStringLiteral("Единица измерения: руб."), 4, 124, 250);
  label(nullptr, QStringLiteral("по ОКЕИ"), 500, 124, 116, taRightJustify);
  label(nullptr, QStringLiteral("383"), 620, 124, 100, taCenter);
  TitlePP->resize(TitlePP->width(), 148);
  CollectActions();
  resize(1100, 520);
}

TGridMB0511811::~TGridMB0511811() = default;

// PrepareQuery hands this list to BuildOnWorkTables, so a table that BuildTable starts to create
// belongs here too.
QStringList TGridMB0511811::WorkTables() { return {kCosguEntries, kCosguTable, kCalcTable, kEnd}; }

// Selects the accounts that get a row and, with ForTotal, those that enter the total. Without a
// chosen account these are top accounts, whose path equals their Shifr, and paths with exactly one
// dot: 201 and 201.11 pass, 201.11.510 does not. With 201 chosen they are 201 itself and its
// direct subaccounts.
QString TGridMB0511811::AccountCondition(const QString& Alias, bool ForTotal) const {
  const bool sum = MB0511811Options().SumByAcc;
  if (ForTotal && !sum) return {};
  const QString a = Alias.isEmpty() ? QString() : Alias + QLatin1Char('.');
  const QString P = a + QStringLiteral("Path");
  const QString T = QStringLiteral("COALESCE(") + a + QStringLiteral("TypeSub,0)");
  const QString S = a + QStringLiteral("Shifr COLLATE \"C\"");
  // With SumByAcc both 201 (TypeSub not 0) and 201.11 are rows, and 201 repeats the money of
  // 201.11, so the total leaves such a parent out. Without SumByAcc a parent gets no row in the
  // first place, and the total needs no condition.
  const bool leafOnly = ForTotal || !sum;
  const QString base = BuhRepAcc();
  if (!base.isEmpty()) {
    const QString A = Lit(base);
    const QString self = leafOnly ? QLatin1Char('(') + P + QLatin1Char('=') + A + QStringLiteral(" AND ") + T + QStringLiteral("=0)") : P + QLatin1Char('=') + A;
    return QLatin1Char('(') + self + QStringLiteral(" OR ") + P + QLatin1Char('=') + A + QStringLiteral("||'.'||") + S + QLatin1Char(')');
  }
  const QString top = leafOnly ? QLatin1Char('(') + P + QLatin1Char('=') + S + QStringLiteral(" AND ") + T + QStringLiteral("=0)") : P + QLatin1Char('=') + S;
  return QLatin1Char('(') + top + QStringLiteral(" OR (") + P + QStringLiteral(" LIKE '%.%' AND NOT ") + P + QStringLiteral(" LIKE '%.%.%'))");
}

QString TGridMB0511811::ClosedCouCondition(const QString& Side) const {
  const QString c = ClosedCouSql(IsClose, QStringLiteral("Prv.") + Side + QStringLiteral("Reg"));
  return c.isEmpty() ? QString() : QStringLiteral(" AND ") + c;
}

// The CBC option is recomputed for each run before the base class takes over: on when no source is
// set or source 1 is among them, off otherwise. An accepted dialog can still change it.
int TGridMB0511811::Execute() {
  const QList<int>& src = BuhRepSrcFin();
  MB0511811Options().ByCBC = src.isEmpty() || src.contains(1);
  return TGridPrint::Execute();
}

bool TGridMB0511811::EditFilter() {
  TMB0511811Options& o = MB0511811Options();
  // Defaults to the first day of the year in which the period begins, the first time the dialog is
  // opened. Later openings keep the date already stored.
  if (o.YearBeg.IsZero()) o.YearBeg = FirstDayOfYear(BuhRepDateBeg());
  TFormFltMB0511811 f(this);
  f.YearMin = o.YearBeg;
  f.SetDateBeg(BuhRepDateBeg());
  f.SetDateEnd(BuhRepDateEnd());
  f.SetDatePrint(TDateTime::EncodeDate(QDate::currentDate().year(), QDate::currentDate().month(), QDate::currentDate().day()));
  f.SetCurBaseAcc(BuhRepAcc());
  f.ESumByAcc->setChecked(o.SumByAcc);
  f.EByCBC->setChecked(o.ByCBC);
  f.EByCOSGU->setChecked(o.ByCOSGU);
  f.EByZho->setChecked(o.ByZho);
  f.SetSrcFin(BuhRepSrcFin());
  f.CouFilter = FltCou;
  f.SetByBranch(ByBranch ? 1 : 0);
  f.SetIsClose(IsClose);
  f.ECBC->setText(CbcMask);
  // A cancelled dialog leaves the report parameters and the window's own fields as they were; just
  // the default of YearBeg above may have been stored.
  if (!f.Run()) return false;
  o.YearBeg = f.EDateYearMin->Date();
  BuhRepDateBeg() = f.DateBeg();
  DatePrint = f.DatePrint();
  BuhRepDateEnd() = f.DateEnd();
  BuhRepAcc() = f.CurBaseAcc();
  o.SumByAcc = f.ESumByAcc->isChecked();
  o.ByCBC = f.EByCBC->isChecked();
  o.ByCOSGU = f.EByCOSGU->isChecked();
  o.ByZho = f.EByZho->isChecked();
  BuhRepSrcFin() = f.SrcFin();
  ByBranch = f.ByBranch() != 0;
  IsClose = f.IsClose();
  CbcMask = f.ECBC->text().trimmed();
  return true;
}

// Seeds the calculator's table with one row per selected account, which Calculate then works on.
// BuildTable calls it before each of the two calculations, because the table is emptied in
// between.
void TGridMB0511811::ReadAccounts(TAmbQuery* Query) {
  TGridMessage::AddLine(QStringLiteral("Считываем счета по фильтру"));
  const QString cond = AccountCondition(QStringLiteral("Acc"), false);
  // Kept in a member for AddJournalTurnovers, which runs later in the same build. It refers to the
  // alias Acc, so both queries must use that name for buhplan.
  FSrcFinCond = SrcFinSetCondition(BuhRepSrcFin(), QStringLiteral("Acc.SrcFin"));
  accrep::Exec(Query, {QStringLiteral("INSERT INTO ") + kCalcTable + QStringLiteral(" (Path,BudCode) SELECT DISTINCT Acc.Path,") + SqlIntLiteral(CurrentBudCode()),
                       QStringLiteral("FROM buhplan Acc WHERE ") + PlanIdCondSql(QStringLiteral("Acc.Plan_Id")),
                       cond.isEmpty() ? QString() : QStringLiteral("AND ") + cond, BuhRepSrcFinCond(BuhRepSrcFin(), QStringLiteral("Acc")),
                       accrep::RptDelCond(QStringLiteral("Acc"))});
}

// Side is "Deb" or "Cre" and prefixes the column names: DebReg, DebCBC and DebCOSGU in the source,
// DebSum in the book. The rows are left with NN 1, to be folded by BuildTable once both sides are
// in.
void TGridMB0511811::AddJournalTurnovers(TAmbQuery* Query, const QString& Side) {
  const QString P = QStringLiteral("Prv.") + Side;
  const QString reg = P + QStringLiteral("Reg");
  const QString cbc = QStringLiteral("left(COALESCE(") + P + QStringLiteral("CBC,''),20)");
  const QString cosgu = QStringLiteral("COALESCE(") + P + QStringLiteral("COSGU,'')");
  const QString zho = QStringLiteral("COALESCE(Zho.Shifr,'')");
  QString cou;
  CouCondition(QStringLiteral("AND"), OwnCouNo(), FltCou, cou, reg);
  const QString join = BuhZhoRef() ? BuhZhoRef()->GetJoin(QStringLiteral("Zho"), QStringLiteral("Prv.ZhoCode"))
                                   : QStringLiteral("LEFT OUTER JOIN BUHZHO Zho ON Zho.Id=Prv.ZhoCode");
  // The side's entries summed by account, code, journal and centre first, then spread over the
  // account rows.
  QStringList inner{QStringLiteral("SELECT ") + P + QStringLiteral(" AS Acc,") + cbc + QStringLiteral(" AS Cbc,") + cosgu + QStringLiteral(" AS Cosgu,") + zho +
                        QStringLiteral(" AS Zho,") + (ByBranch ? QStringLiteral("COALESCE(") + reg + QStringLiteral(",0) AS Reg,") : QString()) +
                        QStringLiteral("SUM(Prv.SumPrv) AS Total FROM BUHPROV Prv ") + join};
  if (!FSrcFinCond.isEmpty()) inner << QStringLiteral("LEFT OUTER JOIN buhplan Acc ON Acc.Plan_Id=Prv.Plan_Id AND ") + P + QStringLiteral("=Acc.Path");
  inner << QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Prv.Plan_Id")) + QStringLiteral(" AND ") +
               SqlDateRangeCond(QStringLiteral("Prv.DateReg"), BuhRepDateBeg(), BuhRepDateEnd())
        << cou << ClosedCouCondition(Side) << accrep::BudCond(QStringLiteral("Prv.BudCode"));
  if (!FSrcFinCond.isEmpty()) inner << QStringLiteral("AND ") + FSrcFinCond;
  if (!CbcMask.isEmpty())
    inner << QStringLiteral("AND ") + SqlLikeCond(P + QStringLiteral("CBC"), SqlLikeEscape(CbcMask, TLikeMode::Pattern) + QLatin1Char('%'));
  inner << QStringLiteral("GROUP BY ") + P + QLatin1Char(',') + cbc + QLatin1Char(',') + cosgu + QLatin1Char(',') + zho +
               (ByBranch ? QStringLiteral(",COALESCE(") + reg + QStringLiteral(",0)") : QString());
  const QString regKey = ByBranch ? QStringLiteral("S.Reg,") : QString();
  // Targets are the finished account rows (NN 0, no CBC, no centre). Joining the CBC rows as well
  // would repeat a sum: an account with two CBC rows would get it three times. The rows written
  // here have NN 1, so the credit call does not take the debit call's rows for targets.
  accrep::Exec(Query, QStringList{QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral(" (NN,Path,Shifr,TypeSub,") + (ByBranch ? QStringLiteral("Reg,") : QString()) +
                                      QStringLiteral("CBC,COSGU,") + Side + QStringLiteral("Sum,ZhoShifr)"),
                                  QStringLiteral("SELECT 1,Dst.Path,Dst.Shifr,Dst.TypeSub,") + regKey + QStringLiteral("S.Cbc,S.Cosgu,SUM(S.Total),S.Zho"),
                                  QStringLiteral("FROM ") + kEnd + QStringLiteral(" Dst JOIN (")} +
                          inner +
                          QStringList{QStringLiteral(") S ON ") + AccOrSubAccCondSqlExpr(QStringLiteral("S.Acc"), QStringLiteral("Dst.Path")),
                                      QStringLiteral("WHERE ") + (ByBranch ? QStringLiteral("COALESCE(Dst.IsReg,0)=0 AND ") : QString()) +
                                          QStringLiteral("COALESCE(Dst.IsCBC,0)=0 AND Dst.NN=0"),
                                      QStringLiteral("GROUP BY Dst.Path,Dst.Shifr,Dst.TypeSub,") + regKey + QStringLiteral("S.Cbc,S.Cosgu,S.Zho")});
}

void TGridMB0511811::ReadPeriodEntries(TAmbQuery* Query, bool WithCbc, bool WithCosgu) {
  // The period's entries are read once, both sides of an entry in the same pass, summed a side
  // by what the calculator and the COSGU pass group or test by.
  QStringList keys{QStringLiteral("x.Side"), QStringLiteral("x.Path"), QStringLiteral("Prv.BudCode"), QStringLiteral("x.Reg")};
  // The caller's flags decide which columns the table has. AddCosguSide reads both CBC and COSGU,
  // and a CBC mask needs CBC even without CBC detail, so BuildTable derives the flags from these
  // uses.
  if (WithCbc) keys << QStringLiteral("x.CBC");
  if (WithCosgu) keys << QStringLiteral("x.COSGU");
  const QString bud = CurrentBudCode() != 0 ? QStringLiteral("Prv.BudCode=") + SqlIntLiteral(CurrentBudCode()) : QStringLiteral("COALESCE(Prv.BudCode,0)<>0");
  // The LATERAL list turns an entry into two rows: 100 with debit 101 and credit 302 becomes (1,
  // 101, 100) and (2, 302, 100). An older table is dropped first since the name is reused. ANALYZE
  // is run by hand because PostgreSQL's autovacuum does not gather statistics for temporary
  // tables.
  accrep::Exec(Query, {QStringLiteral("DROP TABLE IF EXISTS ") + kCosguEntries + QLatin1Char(';'),
                       QStringLiteral("CREATE TEMP TABLE ") + kCosguEntries + QStringLiteral(" AS SELECT ") + keys.join(QLatin1Char(',')) +
                           QStringLiteral(",SUM(ROUND(Prv.SumPrv,2)) AS SumPrv FROM BUHPROV Prv"),
                       QStringLiteral("CROSS JOIN LATERAL (VALUES (1,Prv.Deb,Prv.DebReg,Prv.DebCBC,Prv.DebCOSGU),(2,Prv.Cre,Prv.CreReg,Prv.CreCBC,Prv.CreCOSGU))"
                                      " x(Side,Path,Reg,CBC,COSGU)"),
                       QStringLiteral("WHERE ") + PlanIdCondSql(QStringLiteral("Prv.Plan_Id")) + QStringLiteral(" AND Prv.DateReg>=") + D(BuhRepDateBeg()) +
                           QStringLiteral(" AND Prv.DateReg<=") + D(BuhRepDateEnd()) + QStringLiteral(" AND ") + bud,
                       QStringLiteral("GROUP BY ") + keys.join(QLatin1Char(',')) + QLatin1Char(';'), QStringLiteral("ANALYZE ") + kCosguEntries});
}

// Folds a lone journal row into its parent to save a line. If COSGU row 226 has the single journal
// row 4, it takes 4 into ZhoShifr and the journal row is deleted; with journals 4 and 8 both rows
// stay. The COSGU rows have to be in place by then, so BuildTable calls this after adding them.
void TGridMB0511811::MergeJournalRows(TAmbQuery* Query) {
  const TMB0511811Options& o = MB0511811Options();
  const QString regKeys = ByBranch ? QStringLiteral("COALESCE(Reg,0) AS Reg,") : QString();
  const QString regGroup = ByBranch ? QStringLiteral("COALESCE(Reg,0),") : QString();
  const QString regEq = ByBranch ? QStringLiteral(" AND S.Reg=COALESCE(Dst.Reg,0)") : QString();
  const QString dstReg = ByBranch ? QStringLiteral(" AND COALESCE(Dst.IsReg,0)<>0") : QString();
  // Parent rows with exactly one journal row take its code; that row goes.
  const auto merge = [&](const QString& Parent, bool WithCosgu) {
    // Three statements tied together by Cnt: count the journal rows per key, copy the code where
    // the count is 1, delete the journal row of those same parents. The copy must come before the
    // delete, which removes its source.
    const QString keys = QStringLiteral("Path,") + regGroup + QStringLiteral("CBC") + (WithCosgu ? QStringLiteral(",COSGU") : QString());
    const QString eq = QStringLiteral("S.Path=Dst.Path") + regEq + QStringLiteral(" AND S.CBC=Dst.CBC") +
                       (WithCosgu ? QStringLiteral(" AND S.COSGU=Dst.COSGU") : QString());
    // The count comes from a subquery that has already turned NULL centres into 0, whereas copy
    // and delete join the table to itself and have to do so on both sides.
    const QString srcEq = QStringLiteral("Src.Path=Dst.Path") + (ByBranch ? QStringLiteral(" AND COALESCE(Src.Reg,0)=COALESCE(Dst.Reg,0)") : QString()) +
                          QStringLiteral(" AND Src.CBC=Dst.CBC") + (WithCosgu ? QStringLiteral(" AND Src.COSGU=Dst.COSGU") : QString());
    const QString journal = QStringLiteral("COALESCE(Src.ByZho,0)<>0");
    accrep::Exec(Query, {QStringLiteral("UPDATE ") + kEnd + QStringLiteral(" Dst SET Cnt=S.N FROM (SELECT Path,") + regKeys + QStringLiteral("CBC") +
                             (WithCosgu ? QStringLiteral(",COSGU") : QString()) + QStringLiteral(",count(*) AS N FROM ") + kEnd +
                             QStringLiteral(" WHERE COALESCE(ByZho,0)<>0 GROUP BY ") + keys + QStringLiteral(") S"),
                         QStringLiteral("WHERE ") + Parent + dstReg + QStringLiteral(" AND ") + eq + QLatin1Char(';'),
                         QStringLiteral("UPDATE ") + kEnd + QStringLiteral(" Dst SET ZhoShifr=Src.ZhoShifr FROM ") + kEnd + QStringLiteral(" Src"),
                         QStringLiteral("WHERE Dst.Cnt=1 AND ") + Parent + QStringLiteral(" AND ") + journal + QStringLiteral(" AND ") + srcEq + QLatin1Char(';'),
                         QStringLiteral("DELETE FROM ") + kEnd + QStringLiteral(" Src USING ") + kEnd + QStringLiteral(" Dst"),
                         QStringLiteral("WHERE Dst.Cnt=1 AND ") + Parent + QStringLiteral(" AND ") + journal + QStringLiteral(" AND ") + srcEq});
  };
  if (o.ByCOSGU) {
    TGridMessage::AddLine(QStringLiteral("Проставляем количество записей по журналу в КОСГУ"));
    merge(QStringLiteral("COALESCE(Dst.ByZho,0)=0 AND COALESCE(Dst.IsCOSGU,0)<>0"), true);
    TGridMessage::AddLine(QStringLiteral("Проставляем количество записей КОСГУ в КБК"));
    // CntCOSGU tells the next pass which CBC rows have COSGU rows of their own; those are skipped
    // there, as their journal rows belong one level deeper.
    accrep::Exec(Query, {QStringLiteral("UPDATE ") + kEnd + QStringLiteral(" Dst SET CntCOSGU=S.N FROM (SELECT Path,") + regKeys +
                             QStringLiteral("CBC,count(*) AS N FROM ") + kEnd + QStringLiteral(" WHERE COALESCE(IsCOSGU,0)<>0 AND COALESCE(ByZho,0)=0 GROUP BY Path,") +
                             regGroup + QStringLiteral("CBC) S"),
                         QStringLiteral("WHERE COALESCE(Dst.IsCOSGU,0)=0 AND COALESCE(Dst.IsCBC,0)<>0") + dstReg + QStringLiteral(" AND S.Path=Dst.Path") + regEq +
                             QStringLiteral(" AND S.CBC=Dst.CBC")});
  }
  accrep::Exec(Query, {QStringLiteral("UPDATE ") + kEnd + QStringLiteral(" SET Cnt=0 WHERE Cnt<>0")});
  TGridMessage::AddLine(QStringLiteral("Проставляем количество записей по журналу в КОСГУ"));
  // With COSGU detail off CntCOSGU is NULL and reads as 0, so CBC rows with one journal row
  // qualify. The count goes over all codes: journal 4 under both 226 and 340 makes two rows, and
  // neither is folded.
  merge(QStringLiteral("COALESCE(Dst.IsCBC,0)<>0 AND COALESCE(Dst.IsCOSGU,0)=0 AND COALESCE(Dst.CntCOSGU,0)=0"), false);
  accrep::Exec(Query, {QStringLiteral("UPDATE ") + kEnd + QStringLiteral(" SET Cnt=0 WHERE Cnt<>0")});
}

// Order of work: year opening, period, folding into NN 0, removal of empty rows, journal rows,
// COSGU rows, merging, sides, total. Until the sides are set a balance is one signed number in the
// Db column, debit plus and credit minus, with the Cr column empty, so the parts can simply be
// summed.
void TGridMB0511811::BuildTable(TAmbQuery* Query) {
  const TMB0511811Options& o = MB0511811Options();
  const bool R = ByBranch;
  // Reg and IsReg exist in the table just when ByBranch is set, so column lists, groupings and
  // joins that mention them pass through this helper.
  const auto ifReg = [R](const QString& S) { return R ? S : QString(); };
  const QString money = QStringLiteral(" NUMERIC(19,4) NULL");
  TMainBookOstCalc calc;
  calc.ShowProgress = true;
  calc.TableName = kCalc;
  calc.CosguTable = kCosgu;
  calc.EndTable = kEnd;
  calc.SrcFinSet = BuhRepSrcFin();
  // The calculator receives a LIKE pattern, so the % is added here; an empty mask stays empty and
  // does not become "%".
  calc.CbcMask = CbcMask.isEmpty() ? QString() : CbcMask + QLatin1Char('%');
  calc.CouNo = OwnCouNo();
  calc.CouFilter = FltCou;
  calc.ByReg = R;
  calc.CouClosedMode = IsClose;
  calc.IsClose = IsClose;
  calc.IgnoreRptDel = false;

  QStringList cols{QStringLiteral("NN SMALLINT NULL"), QStringLiteral("Path ") + accrep::PathType(), QStringLiteral("Shifr VARCHAR(8) NULL"),
                   QStringLiteral("TypeSub SMALLINT NULL")};
  if (R) cols << QStringLiteral("IsReg SMALLINT NULL DEFAULT 0") << QStringLiteral("Reg INT NULL");
  cols << QStringLiteral("IsCBC SMALLINT NULL DEFAULT 0") << QStringLiteral("CBC VARCHAR(20) NULL") << QStringLiteral("ByZho SMALLINT NULL")
       << QStringLiteral("IsCOSGU SMALLINT NULL DEFAULT 0") << QStringLiteral("ByCosgu SMALLINT NULL DEFAULT 0") << QStringLiteral("COSGU VARCHAR(3) NULL");
  for (const char* m : kMoney) cols << QLatin1String(m) + money;
  cols << QStringLiteral("ZhoShifr VARCHAR(8) NULL") << QStringLiteral("CntCOSGU INT NULL") << QStringLiteral("Cnt INT NULL");
  accrep::Exec(Query, {QStringLiteral("CREATE TEMP TABLE ") + kEnd + QLatin1Char('(') + cols.join(QLatin1Char(',')) + QStringLiteral(");"),
                       QStringLiteral("CREATE TEMP TABLE ") + kCalcTable + QLatin1Char('(') + BalanceTableColumnsSql() + QStringLiteral(");"),
                       QStringLiteral("CREATE INDEX ") + kCalcTable + QStringLiteral("ByPath ON ") + kCalcTable + QStringLiteral("(path)")});

  const QString keys = QStringLiteral("Path,Shifr,TypeSub,") + ifReg(QStringLiteral("IsReg,Reg,")) + QStringLiteral("IsCBC,CBC");
  ReadAccounts(Query);
  TGridMessage::AddLine(QStringLiteral("Рассчитываем остаток на начало года"));
  // The interval begins and ends on the same date: this run is used for the opening balance at the
  // year's start alone, read from DbBeg and CrBeg below.
  calc.DateBeg = o.YearBeg;
  calc.DateEnd = o.YearBeg;
  calc.Parts = 1;
  calc.ByCbc = o.ByCBC;
  calc.Calculate();
  // Debit 300 and credit 500 give -200 in DbBegYear. A zero net is dropped for CBC rows but kept
  // for account rows; those are cleared further down, once the period's sums are known.
  const QString yearNet = QStringLiteral("SUM(COALESCE(DbBeg,0)-COALESCE(CrBeg,0))");
  accrep::Exec(Query, {QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral(" (NN,") + keys + QStringLiteral(",DbBegYear)"),
                       QStringLiteral("SELECT 1,") + keys + QLatin1Char(',') + yearNet + QStringLiteral(" FROM ") + kCalcTable,
                       QStringLiteral("GROUP BY ") + keys + QStringLiteral(" HAVING ") + yearNet + QStringLiteral("<>0 OR COALESCE(IsCBC,0)=0;"),
                       QStringLiteral("TRUNCATE TABLE ") + kCalcTable});
  ReadAccounts(Query);
  TGridMessage::AddLine(QStringLiteral("Рассчитываем месяц"));
  calc.DateBeg = BuhRepDateBeg();
  calc.DateEnd = BuhRepDateEnd();
  calc.Parts = 7;
  calc.ByCbc = o.ByCBC;
  // The last flag repeats the condition under which the COSGU rows are built below; if the two
  // drift apart, AddCosguSide asks for a column the table does not have.
  ReadPeriodEntries(Query, o.ByCBC || !CbcMask.isEmpty(), o.ByCBC && o.ByCOSGU && calc.HasCosguBalances());
  // Set after the first calculation, when the table did not exist yet; the year's opening does not
  // need the period's entries.
  calc.PeriodEntries = kCosguEntries;
  calc.Calculate();
  const QString five = QStringLiteral("DbBegYear,DbBegMonth,DebSum,CreSum,DbEndMonth");
  // Year and period rows share keys and fill different columns. The second statement sums them
  // into one NN 0 row, so 200 in DbBegYear of one and 50 in DebSum of the other end up together.
  // No NN 0 row exists before it, so its unfiltered SELECT reads just the parts.
  accrep::Exec(Query, {QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral(" (NN,") + keys + QStringLiteral(",DbBegMonth,DebSum,CreSum,DbEndMonth)"),
                       QStringLiteral("SELECT 1,") + keys +
                           QStringLiteral(",SUM(COALESCE(DbBeg,0)-COALESCE(CrBeg,0)),SUM(DbObor),SUM(CrObor),SUM(COALESCE(DbEnd,0)-COALESCE(CrEnd,0)) FROM ") +
                           kCalcTable,
                       QStringLiteral("GROUP BY ") + keys + QLatin1Char(';'),
                       QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral(" (NN,") + keys + QLatin1Char(',') + five + QLatin1Char(')'),
                       QStringLiteral("SELECT 0,") + keys + QStringLiteral(",SUM(DbBegYear),SUM(DbBegMonth),SUM(DebSum),SUM(CreSum),SUM(DbEndMonth) FROM ") + kEnd,
                       QStringLiteral("GROUP BY ") + keys + QLatin1Char(';'), QStringLiteral("DELETE FROM ") + kEnd + QStringLiteral(" WHERE NN<>0;")});
  // An account or centre row with nothing in it and no CBC row goes.
  QStringList zero;
  for (const char* c : {"DbBegYear", "DbBegMonth", "DebSum", "CreSum", "DbEndMonth"}) zero << QStringLiteral("COALESCE(Dst.") + QLatin1String(c) + QStringLiteral(",0)=0");
  // GROUP BY puts NULL keys into one group, but = would not match them, hence IS NOT DISTINCT FROM
  // for the columns that can be NULL. An empty row with a CBC row under the same keys stays as its
  // heading.
  accrep::Exec(Query, {QStringLiteral("DELETE FROM ") + kEnd + QStringLiteral(" Dst WHERE COALESCE(Dst.IsCBC,0)=0 AND ") + zero.join(QStringLiteral(" AND ")),
                       QStringLiteral("AND NOT EXISTS (SELECT 1 FROM ") + kEnd +
                           QStringLiteral(" Src WHERE Src.Path=Dst.Path AND Src.Shifr IS NOT DISTINCT FROM Dst.Shifr AND Src.TypeSub IS NOT DISTINCT FROM Dst.TypeSub") +
                           ifReg(QStringLiteral(" AND Src.IsReg IS NOT DISTINCT FROM Dst.IsReg AND Src.Reg IS NOT DISTINCT FROM Dst.Reg")) +
                           QStringLiteral(" AND COALESCE(Src.IsCBC,0)<>0)")});

  if (o.ByZho) {
    TGridMessage::AddLine(QStringLiteral("Обороты по дебету"));
    AddJournalTurnovers(Query, QStringLiteral("Deb"));
    TGridMessage::AddLine(QStringLiteral("Обороты по кредиту"));
    AddJournalTurnovers(Query, QStringLiteral("Cre"));
    TGridMessage::AddLine(QStringLiteral("Суммарные обороты"));
    const QString jkeys = QStringLiteral("Path,Shifr,TypeSub,") + ifReg(QStringLiteral("Reg,")) + QStringLiteral("CBC,COSGU,ZhoShifr");
    // Debit and credit rows of one key become a single journal row: 70 debit and 40 credit for
    // journal 4 give DebSum 70, CreSum 40. It is flagged as a CBC, COSGU and journal row at once,
    // which PathGetText and MergeJournalRows rely on.
    accrep::Exec(Query, {QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral(" (NN,Path,Shifr,TypeSub,") + ifReg(QStringLiteral("IsReg,Reg,")) +
                             QStringLiteral("IsCBC,CBC,ByZho,IsCOSGU,COSGU,DebSum,CreSum,ZhoShifr)"),
                         QStringLiteral("SELECT 0,Path,Shifr,TypeSub,") + ifReg(QStringLiteral("1,Reg,")) +
                             QStringLiteral("1,CBC,1,1,COSGU,SUM(DebSum),SUM(CreSum),ZhoShifr FROM ") + kEnd,
                         QStringLiteral("WHERE NN IN (1,2) GROUP BY ") + jkeys + QLatin1Char(';'), QStringLiteral("DELETE FROM ") + kEnd + QStringLiteral(" WHERE NN<>0")});
  }

  if (o.ByCBC && o.ByCOSGU && calc.HasCosguBalances()) {
    const QString ckeys = QStringLiteral("Path,") + ifReg(QStringLiteral("COALESCE(Reg,0),")) + QStringLiteral("CBC,COSGU");
    const QString cnet = QStringLiteral("SUM(COALESCE(DebBeg,0)-COALESCE(CreBeg,0))");
    const QString head = QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral(" (NN,Path,") + ifReg(QStringLiteral("IsReg,Reg,")) + QStringLiteral("IsCBC,CBC,IsCOSGU,COSGU,");
    const QString lead = QStringLiteral("SELECT 1,Path,") + ifReg(QStringLiteral("1,COALESCE(Reg,0),")) + QStringLiteral("1,CBC,1,COSGU,");
    calc.CreateCosguTable();
    calc.IndexCosguTable();
    calc.DateBeg = o.YearBeg;
    calc.DateEnd = o.YearBeg;
    // The first run takes the opening at the year's start alone. The table is then emptied, since
    // the second run puts the period's opening into the same columns DebBeg and CreBeg.
    calc.AddCosguBalances(true);
    accrep::Exec(Query, {head + QStringLiteral("DbBegYear)"), lead + cnet + QStringLiteral(" FROM ") + kCosguTable, QStringLiteral("GROUP BY ") + ckeys + QLatin1Char(';'),
                         QStringLiteral("TRUNCATE TABLE ") + kCosguTable});
    calc.DateBeg = BuhRepDateBeg();
    calc.DateEnd = BuhRepDateEnd();
    calc.AddCosguBalances(false);
    // The closing balance is computed here from its parts: opening net 100, debit 50 and credit 30
    // give 120. Where ByCosgu is off no opening was gathered, so the closing is 0 rather than the
    // bare turnover. The last insert folds year and period rows as above, and journal rows stay
    // untouched because they already have NN 0.
    accrep::Exec(Query, {head + QStringLiteral("DbBegMonth,DebSum,CreSum,DbEndMonth)"),
                         lead + cnet +
                             QStringLiteral(",SUM(DebSum),SUM(CreSum),SUM(CASE WHEN COALESCE(ByCosgu,0)=0 THEN 0 ELSE COALESCE(DebBeg,0)-COALESCE(CreBeg,0)+"
                                            "COALESCE(DebSum,0)-COALESCE(CreSum,0) END) FROM ") +
                             kCosguTable,
                         QStringLiteral("GROUP BY ") + ckeys + QLatin1Char(';'), QStringLiteral("DROP TABLE ") + kCosguTable + QLatin1Char(';'),
                         QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral(" (NN,Path,") + ifReg(QStringLiteral("IsReg,Reg,")) +
                             QStringLiteral("IsCBC,CBC,IsCOSGU,COSGU,") + five + QLatin1Char(')'),
                         QStringLiteral("SELECT 0,Path,") + ifReg(QStringLiteral("IsReg,COALESCE(Reg,0),")) +
                             QStringLiteral("IsCBC,CBC,IsCOSGU,COSGU,SUM(DbBegYear),SUM(DbBegMonth),SUM(DebSum),SUM(CreSum),SUM(DbEndMonth) FROM ") + kEnd,
                         QStringLiteral("WHERE NN<>0 GROUP BY Path,") + ifReg(QStringLiteral("IsReg,COALESCE(Reg,0),")) + QStringLiteral("IsCBC,CBC,IsCOSGU,COSGU;"),
                         QStringLiteral("DELETE FROM ") + kEnd + QStringLiteral(" WHERE NN<>0")});
  }

  if (o.ByZho) MergeJournalRows(Query);

  // Every balance on the side of its account's type; the turnovers stay as they are.
  QStringList sets;
  // PostgreSQL evaluates the right sides of an UPDATE on the old row, so both expressions see the
  // signed number although Db is assigned in the same statement. The account's type is looked up
  // by path alone, so CBC, COSGU and centre rows follow their account.
  for (const char* pair : {"BegYear", "BegMonth", "EndMonth"}) {
    const QString db = QStringLiteral("Dst.Db") + QLatin1String(pair);
    const QString cr = QStringLiteral("Dst.Cr") + QLatin1String(pair);
    sets << QStringLiteral("Db") + QLatin1String(pair) + QLatin1Char('=') +
                DebitSaldoExpr(QStringLiteral("Src.TypeBalance"), QStringLiteral("Src.TypeSaldo"), db, cr)
         << QStringLiteral("Cr") + QLatin1String(pair) + QLatin1Char('=') +
                CreditSaldoExpr(QStringLiteral("Src.TypeBalance"), QStringLiteral("Src.TypeSaldo"), db, cr);
  }
  QStringList sums;
  for (const char* m : kMoney) sums << QStringLiteral("SUM(") + QLatin1String(m) + QLatin1Char(')');
  const QString total = AccountCondition(QString(), true);
  QStringList names;
  for (const char* m : kMoney) names << QLatin1String(m);
  // The total is taken after the sides are set, so a debit balance of 200 and a credit one of 150
  // show as 200 and 150 and not as 50. Just account rows count; CBC, journal and centre rows
  // repeat their money.
  accrep::Exec(Query, {QStringLiteral("UPDATE ") + kEnd + QStringLiteral(" Dst SET ") + sets.join(QLatin1Char(',')),
                       QStringLiteral("FROM buhplan Src WHERE Dst.Path=Src.Path AND ") + PlanIdCondSql(QStringLiteral("Src.Plan_Id")) + QLatin1Char(';'),
                       QStringLiteral("INSERT INTO ") + kEnd + QStringLiteral(" (NN,Path,") + names.join(QLatin1Char(',')) + QLatin1Char(')'),
                       QStringLiteral("SELECT 4,'ИТОГО',") + sums.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + kEnd,
                       QStringLiteral("WHERE NN=0") + ifReg(QStringLiteral(" AND COALESCE(IsReg,0)=0")) + QStringLiteral(" AND COALESCE(IsCBC,0)=0") +
                           (total.isEmpty() ? QString() : QStringLiteral(" AND ") + total)});
  TGridMessage::AddLine(QStringLiteral("Расчет закончен"));
}

void TGridMB0511811::PrepareQuery() {
  accrep::BuildOnWorkTables(
      WorkTables(),
      [&](TAmbQuery* Query) {
        BuildTable(Query);
        SetRebuildColumns(true);
        PrepareAndOpenQuery();
      },
      QStringLiteral("Главная книга"));
}

// Inside a CBC its own row (IsCOSGU 0) comes first, then for example 226, 226 with journal 4, 226
// with journal 8. A COSGU row has ByZho NULL, which puts it above its journal rows.
void TGridMB0511811::BuildQuery() {
  TGridPrint::BuildQuery();
  // The old server sorted empty values first; the account row leads its CBC, COSGU and
  // journal rows.
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + kEnd, QStringLiteral("ORDER BY Path,NN,"),
                         ByBranch ? QStringLiteral("Reg NULLS FIRST,IsReg DESC,") : QString(),
                         QStringLiteral("CBC NULLS FIRST,IsCBC,IsCOSGU,COSGU NULLS FIRST,ByZho NULLS FIRST,ZhoShifr")});
}

// The fourth character of a caption tells GridDblClick the side: "по дебету" has д there, "по
// кредиту" has к. The amount captions must keep that form.
void TGridMB0511811::GetColumns(QStringList& List) {
  List.clear();
  List << QStringLiteral("Номер счета;Path;15") << QStringLiteral("по дебету;DbBegYear;10") << QStringLiteral("по кредиту;CrBegYear;10")
       << QStringLiteral("по дебету;DbBegMonth;10") << QStringLiteral("по кредиту;CrBegMonth;10") << QStringLiteral("по дебету;DebSum;10")
       << QStringLiteral("по кредиту;CreSum;10") << QStringLiteral("по дебету;DbEndMonth;10") << QStringLiteral("по кредиту;CrEndMonth;10")
       << ZhoNumCaption() + QStringLiteral(";ZhoShifr;8");
}

void TGridMB0511811::RebuildColumns() {
  TGridPrint::RebuildColumns();
  THeaderSections& top = Grid->HeaderSections();
  top.Clear();
  const QList<QPair<QString, QString>> bands{{QStringLiteral("DbBegYear"), QStringLiteral("Остаток на начало года")},
                                             {QStringLiteral("DbBegMonth"), QStringLiteral("Остаток на начало периода")},
                                             {QStringLiteral("DebSum"), QStringLiteral("Оборот")},
                                             {QStringLiteral("DbEndMonth"), QStringLiteral("Остаток на конец периода")}};
  const QSet<QString> second{QStringLiteral("crbegyear"), QStringLiteral("crbegmonth"), QStringLiteral("cresum"), QStringLiteral("crendmonth")};
  TDBGridColumns& columns = Grid->Columns();
  THeaderSection* band = nullptr;
  for (int i = 0; i < columns.Count(); ++i) {
    const QString f = columns[i]->FieldName();
    THeaderSection* parent = nullptr;
    for (const auto& b : bands)
      if (f.compare(b.first, Qt::CaseInsensitive) == 0) {
        band = top.Add();
        band->Caption = b.second;
        band->Alignment = taCenter;
        band->WordWrap = true;
        parent = band;
      }
    // The second column of a pair joins the band when it stands right after the first.
    if (!parent && band && second.contains(f.toLower()) && i > 0 && band->Sections.Count() == 1) parent = band;
    // Any other column ends the band, so a credit column further on gets a header of its own. For
    // Path, DbBegYear, CrBegYear the result is a plain leaf and one band with two leaves.
    if (!parent) band = nullptr;
    THeaderSection* leaf = parent ? parent->Sections.Add() : top.Add();
    leaf->Caption = columns[i]->Caption();
    leaf->ColumnIndex = i;
    leaf->Alignment = taCenter;
    leaf->WordWrap = true;
  }
  Grid->HeaderLines = 3;
  Grid->HeaderChanged();
}

void TGridMB0511811::AfterReopen() {
  TGridPrint::AfterReopen();
  QString t = QStringLiteral("Главная книга ") + PeriodText(false, BuhRepDateBeg(), BuhRepDateEnd());
  if (!BuhRepAcc().isEmpty()) t += QStringLiteral(" по счету ") + BuhRepAcc();
  if (CurrentBudCode() != 0) t += QStringLiteral("\n(") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(t);
}

QString TGridMB0511811::PathGetText() const {
  TDataSet* ds = const_cast<TGridMB0511811*>(this)->GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return {};
  const auto s = [ds](const char* Name) { return RowText(ds, Name); };
  const auto n = [ds](const char* Name) { return RowNumber(ds, Name); };
  // The total row shows its stored text. After it the tests go from the detailed rows to the plain
  // ones: CBC rows can carry IsReg in centre mode too, so IsCBC is asked first.
  if (n("NN") != 0) return s("Path");
  if (n("IsCBC") != 0) {
    QString t = QStringLiteral("  ") + FullAccountText(s("CBC"), QString(), s("COSGU"));
    // Indents add up: a journal row is also a COSGU row, so it gets 2+2+2 spaces, and 4 more in
    // centre mode, 10 in all.
    if (n("IsCOSGU") != 0) t.prepend(QStringLiteral("  "));
    if (n("ByZho") != 0) t.prepend(QStringLiteral("  "));
    if (ByBranch) t.prepend(QStringLiteral("    "));
    return t;
  }
  if (ByBranch && n("IsReg") != 0) {
    const int r = n("Reg");
    return r == 0 ? QStringLiteral("  0 - ЦОУ не определен") : QStringLiteral("  ") + CouNumberText(r);
  }
  return FullAccountText(QString(), s("Path"), QString());
}

void TGridMB0511811::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* path = DataSet->FindField(QStringLiteral("Path")))
    path->OnGetText = [this](TField&, QString& Text, bool) { Text = PathGetText(); };
}

void TGridMB0511811::GridDblClick() {
  TGridPrint::GridDblClick();
  TDataSet* ds = GetDataSet();
  const QString title = accrep::SelectedCaption(Grid, ds);
  // The caption's fourth character is read next, so shorter captions leave here; the account
  // number column fails the letter test below.
  if (title.size() < 4) return;
  const QChar side = title.at(3).toLower();
  const bool debit = side == QChar(0x0434);  // д
  if (!debit && side != QChar(0x043A)) return;  // к
  // The total row stands for many accounts and opens nothing.
  if (ds->FieldByName(QStringLiteral("NN"))->AsInteger() != 0) return;
  const auto s = [ds](const char* Name) { return RowText(ds, Name); };
  const auto n = [ds](const char* Name) { return RowNumber(ds, Name); };
  const TMB0511811Options& o = MB0511811Options();
  TGridProvDblClick drill(this);
  // The year-start columns open the report period as well.
  drill.DateFrom = BuhRepDateBeg();
  drill.DateTo = BuhRepDateEnd();
  if (FltCou) drill.CentreFilter = FltCou;
  else if (OwnCouNo() != 0) drill.CentreNo = OwnCouNo();
  else if (n("Reg") != 0) drill.CentreNo = n("Reg");
  // The head centre's filter switched off reports on every centre, and so does the list.
  if (FltCou ? !FltCou->GetIsOn() : drill.CentreNo == 0)
    if (TGridProvBySum* list = drill.ProvList())
      if (list->FltHeadCou) list->FltHeadCou->SetIsOn(false);
  // On a row that took over its lone journal's code this narrows the list to that journal, the one
  // its turnover came from.
  drill.ZhoShifr = s("ZhoShifr");
  // The list tests a centre on either side; the book counted the side's own centre, and a
  // centre row only its own centre.
  const QString P = debit ? QStringLiteral("Prv.Deb") : QStringLiteral("Prv.Cre");
  QString cou;
  // Built with the same call as in the sums, on the side's own centre column, so the list and the
  // figure apply one rule.
  CouCondition(QString(), OwnCouNo(), FltCou, cou, P + QStringLiteral("Reg"));
  if (!cou.isEmpty()) accrep::AddCond(&drill, cou);
  if (ByBranch && n("IsReg") != 0) accrep::AddCond(&drill, QStringLiteral("COALESCE(") + P + QStringLiteral("Reg,0)=") + SqlIntLiteral(n("Reg")));
  const QString closed = ClosedCouSql(IsClose, P + QStringLiteral("Reg"));
  if (!closed.isEmpty()) accrep::AddCond(&drill, closed);
  const QSet<int> src(BuhRepSrcFin().begin(), BuhRepSrcFin().end());
  (debit ? drill.DebAccounts : drill.CreAccounts) = accrep::AccountsValue(s("Path"));
  (debit ? drill.DebSrcFins : drill.CreSrcFins) = src;
  if (o.ByCBC && n("IsCBC") != 0) accrep::SetCbcCond(&drill, debit, s("CBC"));
  // A COSGU row (a journal row is one too) stands for its own code.
  if (n("IsCOSGU") != 0) {
    if (debit) drill.SetDebCosgu(s("COSGU"));
    else drill.SetCreCosgu(s("COSGU"));
  }
  if (AccReportDrillHook) AccReportDrillHook(&drill);
}

void TGridMB0511811::BeforePrintGrid() {
  TGridPrint::BeforePrintGrid();
  LMOShifr->SetCaption(QStringLiteral("ГЛАВНАЯ КНИГА"));
  LAcc->SetCaption(BuhRepAcc().isEmpty() ? QString() : QStringLiteral("по ") + BuhRepAcc());
  LDateProp->SetCaption(PeriodText(false, BuhRepDateBeg(), BuhRepDateEnd()));
  LDate->SetCaption(DatePrint.IsZero() ? QString() : FormatDateTime(QStringLiteral("dd.mm.yyyy"), DatePrint));
  const TTableRec* firm = CurrentFirmRecord();
  LFirmShifr->SetCaption(FieldTextOf(firm, QStringLiteral("Okpo")).trimmed());
  LFirmName->SetCaption(FieldTextOf(firm, QStringLiteral("name")).trimmed());
}
