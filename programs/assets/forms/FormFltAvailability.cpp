/*
 * Builds the statement of fixed assets held and moved for one month and shows it in a grid. OK
 * leads through ValidateRecord to RunStatement, which has BuildScript write one SQL script, runs
 * it, titles the columns and opens the grid. The script collects opening cost, receipts,
 * disposals, revaluations and depreciation as separate rows of the temporary table tmp_MF and sums
 * them at the end. One filter, Flt with its fields in F, serves all the inserts, so InsertWhere
 * points it at other columns before each use. The window is made once and reused until the program
 * quits.
 */
#include "FormFltAvailability.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AssetsSettings.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "FltConfig.h"
#include "FltForm.h"
#include "FltSelect.h"
#include "MonthYearEdit.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "SqlUtils.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

// The QPointer turns null by itself when the window is deleted, which is how
// ShowAvailabilityStatement knows that a new one is needed. It does not own the window;
// FreeAvailabilityStatement does the deleting.
QPointer<TFormFltAvailability>& AvailabilityWindow() {
  static QPointer<TFormFltAvailability> w;
  return w;
}

}  // namespace

TFormFltAvailability::TFormFltAvailability(QWidget* Parent) : TChildFormAvto(Parent), Query(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("FormFltAvailability"));
  WritesRecord = false;
  Query->SetName(QStringLiteral("Query"));
  Query->SetDatabaseName(CurrentDatabaseName());

  pFlt = new QWidget(this);
  pFlt->setObjectName(QStringLiteral("pFlt"));
  auto* v = new QVBoxLayout(pFlt);
  v->setContentsMargins(0, 0, 0, 0);
  pDate = new QWidget(pFlt);
  pDate->setObjectName(QStringLiteral("pDate"));
  auto* h = new QHBoxLayout(pDate);
  h->setContentsMargins(4, 4, 4, 0);
  h->addWidget(new QLabel(QStringLiteral("За период"), pDate));
  myDocMY = NewMfMonthEdit(pDate, "myDocMY", false);
  h->addWidget(myDocMY);
  h->addStretch(1);
  v->addWidget(pDate);
  auto* fltPanel = new QWidget(pFlt);
  v->addWidget(fltPanel, 1);
  eBySbd = new QCheckBox(QStringLiteral("По подразделениям"), pFlt);
  eBySbd->setObjectName(QStringLiteral("eBySbd"));
  // Not offered: the statement has no subdivision breakdown.
  eBySbd->setChecked(false);
  eBySbd->hide();
  AddControl(pFlt, 1);

  Flt = new TDBFlt(this);
  Flt->setObjectName(QStringLiteral("Flt"));
  AddMfCardLook(Flt, F, 0, QStringLiteral("Los"), QStringLiteral("fltOfcKey"), QStringLiteral("fltOfcCode"), QStringLiteral("fltName"),
                QStringLiteral("Номер"));
  AddMfAttrFields(Flt, F, -1, QStringLiteral("Los."));
  // L is not an alias in the script's statements: InsertWhere binds this field to Card.Reg or
  // Doc.Reg before the condition is read.
  AddMfCouFilter(Flt, F, QStringLiteral("L.Reg"));
  AddMfCbcFilter(Flt, F, QStringLiteral("Los.Cbc"));
  InstallMfCardChooser(F.FltOfcCode, F.FltCou);
  // All the fields are on Flt by now, so the stored state is restored over the full set and the
  // filter form below receives a complete filter.
  RestoreFilterConfig(Flt);
  FFltForm = new TFltForm(nullptr);
  FFltForm->Embed(fltPanel);
  FFltForm->SetFilter(Flt);
  // Set only at construction: as the window is reused, a month picked by the user is still there
  // at the next opening.
  myDocMY->SetValue(CalcPeriod());
  resize(600, 460);
}

TFormFltAvailability::~TFormFltAvailability() {
  // This body runs before QObject deletes the children, so the filter form lets go of Flt while
  // Flt still exists.
  if (FFltForm) FFltForm->SetFilter(nullptr);
}

void TFormFltAvailability::GetCaptionText(QString& Text) {
  Text = QStringLiteral("Ведомость наличия и движения основных средств");
  if (CurrentBudCode() != 0) Text += QStringLiteral("\r(") + CurrentBudName() + QLatin1Char(')');
}

void TFormFltAvailability::UpdateButtons() {
  TChildFormAvto::UpdateButtons();
  // Comes after the base call so that its own setting stands: the window is opened with actView,
  // yet OK is what runs the statement.
  BtnOk->setVisible(true);
}

void TFormFltAvailability::GetOkCaption(QString& Text) { Text = QStringLiteral("Составить"); }
void TFormFltAvailability::GetCancelCaption(QString& Text) { Text = QStringLiteral("Закрыть"); }
void TFormFltAvailability::GetModeName(QString& Text) { Text.clear(); }

// The answer is false even when the base check passes: OK builds the statement here and does not
// count as a finished edit.
bool TFormFltAvailability::ValidateRecord() {
  if (TChildFormAvto::ValidateRecord()) RunStatement();
  return false;
}

// Turns the shared filter into the condition of one insert. The fields must be bound before
// GetSqlWhere reads them: T "Mov", Side "Kr" and CouTable "Doc." give the attribute prefix
// "Mov.Kr" and the centre column Doc.Reg. The bindings stay on F afterwards, so a new insert has
// to come through here and not reuse the last state.
QString TFormFltAvailability::InsertWhere(const QString& T, const QString& Side, const QString& CouTable, const QString& PlanColumn,
                                          const QString& BudgetColumn, const QString& Op) {
  if (F.FltOfcKey) F.FltOfcKey->SetPrefix(T);
  BindMfAttrFields(F, T + QLatin1Char('.') + Side, false);
  BindMfColumn(F.FltCou, CouTable + QStringLiteral("Reg"));
  QString where = Flt->GetSqlWhere();
  AppendAndCond(where, MfStdConditions(BudgetColumn, PlanColumn));
  if (!Op.isEmpty()) {
    // The account is compared by the insert itself.
    TFltField* account = F.FltAccount;
    // Emptied only for the MfAttrChangeConds call and put back at once, because the following
    // inserts filter by account through the same F.
    F.FltAccount = nullptr;
    AppendAndCond(where, MfAttrChangeConds(F, QStringLiteral("Mov"), Op));
    F.FltAccount = account;
  }
  // Callers place this after their date range, hence the leading AND; with no conditions the
  // result is empty and the WHERE still ends correctly.
  return where.isEmpty() ? QString() : QStringLiteral("AND ") + where;
}

void TFormFltAvailability::BuildScript() {
  // The ranges are half-open, from the first date up to but not including the second. For May
  // 2024, YS is 1 January, Fb 1 February, MS 1 May and MN 1 June 2024; for December, MN falls on 1
  // January of the next year.
  const QDate m = MfMonthStart(myDocMY->GetValue()).ToDate();
  const QString YS = SqlDateLiteral(TDateTime::EncodeDate(m.year(), 1, 1));
  const QString Fb = SqlDateLiteral(TDateTime::EncodeDate(m.year(), 2, 1));
  const QString MS = SqlDateLiteral(TDateTime::FromDate(m));
  const QString MN = SqlDateLiteral(TDateTime::FromDate(m.addMonths(1)));
  const QString cols = QStringLiteral("INSERT INTO tmp_MF (OfcCode,Account,SbdCode,%1,Reg,Cbc)");

  QStringList sql;
  // A temporary table lives as long as its connection, so one left by an earlier run has to go
  // before CREATE.
  sql << QStringLiteral("DROP TABLE IF EXISTS tmp_MF;")
      << QStringLiteral("CREATE TEMP TABLE tmp_MF (OfcCode INT NULL, Account VARCHAR(%1) NULL, Reg SMALLINT NULL, Cbc VARCHAR(25) NULL,"
                        " SbdCode INT NULL, SbdName VARCHAR(100) NULL, BegCost NUMERIC(19,4) NULL, InCost NUMERIC(19,4) NULL,"
                        " InMonth NUMERIC(19,4) NULL, OutCost NUMERIC(19,4) NULL, OutMonth NUMERIC(19,4) NULL,"
                        " EndCost NUMERIC(19,4) NULL, LossYear NUMERIC(19,4) NULL, LossMonth NUMERIC(19,4) NULL);")
             .arg(AccPathSize());
  // The cost of the January snapshot.
  sql << cols.arg(QStringLiteral("BegCost"))
      << QStringLiteral("SELECT Los.OfcCode,Los.Account,Los.SbdCode,Los.Cost,Card.Reg,COALESCE(Los.Cbc,'')")
      << QStringLiteral("FROM MFLoss Los LEFT OUTER JOIN MFCard Card ON Card.OfcKey=Los.OfcCode")
      << QStringLiteral("WHERE Los.CalcMY>=%1 AND Los.CalcMY<%2").arg(YS, Fb)
      << InsertWhere(QStringLiteral("Los"), QString(), QStringLiteral("Card."), QStringLiteral("Card.Plan_Id"),
                     QStringLiteral("Card.BudCode"), QString())
      << QStringLiteral("GO");
  // Adds one insert from the movements dated from From up to MN. Side picks whose account,
  // subdivision, code and budget the row carries: Kr for what comes in, Db for what goes out.
  // Target and Values must name the same number of columns in the same order.
  const auto moves = [&](const QString& Target, const QString& Side, const QString& Values, const QString& From, const QString& Extra,
                         const QString& Op) {
    sql << cols.arg(Target)
        << QStringLiteral("SELECT Mov.OfcCode,Mov.%1Account,Mov.%1SbdCode,").arg(Side) + Values +
               QStringLiteral(",Doc.Reg,COALESCE(Mov.%1Cbc,'')").arg(Side)
        << QStringLiteral("FROM MFMove Mov JOIN MfMoveDoc Doc ON Doc.i_key=Mov.DocCode")
        << QStringLiteral("WHERE Mov.DocMY>=%1 AND Mov.DocMY<%2").arg(From, MN) + Extra
        << InsertWhere(QStringLiteral("Mov"), Side, QStringLiteral("Doc."), QStringLiteral("Doc.Plan_Id"),
                       QStringLiteral("Mov.") + Side + QStringLiteral("BudCode"), Op)
        << QStringLiteral("GO");
  };
  const QString receipt = QStringLiteral(" AND Mov.FlgDir=1"), writeOff = QStringLiteral(" AND Mov.FlgDir=3");
  // The two FlgDir=2 conditions exclude each other through the account test, so no move is counted
  // twice. A move from account A at 100 to account B at 120 is a transfer only: 100 out of A, 120
  // into B.
  const QString transfer = QStringLiteral(" AND Mov.FlgDir=2 AND Mov.DbAccount<>Mov.KrAccount");
  const QString reval = QStringLiteral(" AND Mov.FlgDir=2 AND Mov.KrCost<>Mov.DbCost AND Mov.KrAccount=Mov.DbAccount");
  const QString kr = QStringLiteral("Kr"), db = QStringLiteral("Db"), ne = QStringLiteral("<>");
  moves(QStringLiteral("InCost"), kr, QStringLiteral("Mov.KrCost"), YS, receipt, QString());
  moves(QStringLiteral("InCost"), kr, QStringLiteral("Mov.KrCost"), YS, transfer, ne);
  moves(QStringLiteral("InMonth"), kr, QStringLiteral("Mov.KrCost"), MS, receipt, QString());
  moves(QStringLiteral("InMonth"), kr, QStringLiteral("Mov.KrCost"), MS, transfer, ne);
  moves(QStringLiteral("OutCost"), db, QStringLiteral("Mov.DbCost"), YS, writeOff, QString());
  moves(QStringLiteral("OutCost"), db, QStringLiteral("Mov.DbCost"), YS, transfer, QString());
  moves(QStringLiteral("OutMonth"), db, QStringLiteral("Mov.DbCost"), MS, writeOff, QString());
  moves(QStringLiteral("OutMonth"), db, QStringLiteral("Mov.DbCost"), MS, transfer, QString());
  // A revaluation: the new cost comes in, the old goes out.
  moves(QStringLiteral("InCost,OutCost"), kr, QStringLiteral("Mov.KrCost,Mov.DbCost"), YS, reval, QStringLiteral("="));
  moves(QStringLiteral("InMonth,OutMonth"), kr, QStringLiteral("Mov.KrCost,Mov.DbCost"), MS, reval, QStringLiteral("="));
  // Worked out row by row and summed later: rows of 100 opening, 40 in and 30 out get 100, 40 and
  // -30, together 110. The month columns stay out, as the figures since January already include
  // that month. The depreciation rows are inserted afterwards and keep a null EndCost.
  sql << QStringLiteral("UPDATE tmp_MF SET EndCost=COALESCE(BegCost,0)+COALESCE(InCost,0)-COALESCE(OutCost,0);");
  // The year's charges under the card's current code, the month's under the snapshot's.
  const auto losses = [&](const QString& Target, const QString& From, const QString& Cbc) {
    sql << QStringLiteral("INSERT INTO tmp_MF (OfcCode,Account,%1,Reg,Cbc)").arg(Target)
        << QStringLiteral("SELECT Los.OfcCode,Los.Account,SUM(Los.LastSum),Card.Reg,") + Cbc
        << QStringLiteral("FROM MFLoss Los LEFT OUTER JOIN MFCard Card ON Card.OfcKey=Los.OfcCode")
        << QStringLiteral("WHERE Los.CalcMY>=%1 AND Los.CalcMY<%2").arg(From, MN)
        << InsertWhere(QStringLiteral("Los"), QString(), QStringLiteral("Card."), QStringLiteral("Card.Plan_Id"),
                       QStringLiteral("Card.BudCode"), QString())
        << QStringLiteral("GROUP BY Los.OfcCode,Los.Account,Card.Reg,") + Cbc << QStringLiteral("GO");
  };
  losses(QStringLiteral("LossYear"), YS, QStringLiteral("COALESCE(Card.Cbc,'')"));
  losses(QStringLiteral("LossMonth"), MS, QStringLiteral("COALESCE(Los.Cbc,'')"));
  // Brings the single-purpose rows together into one line per account, centre name and code; SUM
  // skips the nulls in the columns a row did not fill. Being the last statement, it supplies the
  // rows for the grid.
  sql << QStringLiteral("SELECT mf.Account,mf.Cbc,Reg.Name AS RegName,SUM(mf.BegCost) BegCost,SUM(mf.InCost) InCost,"
                        "SUM(mf.InMonth) InMonth,SUM(mf.OutCost) OutCost,SUM(mf.OutMonth) OutMonth,SUM(mf.EndCost) EndCost,"
                        "SUM(mf.LossYear) LossYear,SUM(mf.LossMonth) LossMonth")
      << QStringLiteral("FROM tmp_MF mf LEFT OUTER JOIN AmbReg Reg ON Reg.Id=mf.Reg")
      << QStringLiteral("GROUP BY mf.Account,Reg.Name,mf.Cbc")
      << QStringLiteral("ORDER BY mf.Account,Reg.Name,mf.Cbc");
  Query->SQL().Assign(sql);
}

QString TFormFltAvailability::ResultTitle() const {
  QString title;
  // GetCaptionText is not const in the base interface, but here it only writes to the text passed
  // in, so the cast changes nothing in the window.
  const_cast<TFormFltAvailability*>(this)->GetCaptionText(title);
  const QDate d = myDocMY->GetValue().ToDate();
  const QStringList& names = myDocMY->MonthList();
  if (d.isValid())
    title += QStringLiteral("\rЗа период: ") + (d.month() < names.size() ? names.at(d.month()) : QString()) + QLatin1Char(' ') +
             QString::number(d.year());
  if (Flt->IsActive()) title += QLatin1Char('\r') + Flt->GetCaptionText();
  return title;
}

void TFormFltAvailability::RunStatement() {
  // Releases the previous result before the script drops and recreates the table it was read from.
  CloseDataSet(Query.get());
  try {
    BuildScript();
    RunQueryScript(Query.get(), true);
    static const char* const titles[][2] = {{"Account", "Балансовый счет"},
                                            {"Cbc", "КБК"},
                                            {"RegName", "ЦОУ"},
                                            {"BegCost", "Наличие на начало года"},
                                            {"InCost", "Поступило с начала года"},
                                            {"InMonth", "Поступило за месяц"},
                                            {"OutCost", "Выбыло с начало года"},
                                            {"OutMonth", "Выбыло за месяц"},
                                            {"EndCost", "Hаличие на конец месяца"},
                                            {"LossYear", "Сумма аморт.отчис с нач. года"},
                                            {"LossMonth", "Сумма аморт.отчис за месяц"}};
    for (const auto& t : titles)
      if (TField* f = Query->FindField(QLatin1String(t[0]))) f->SetDisplayLabel(QString::fromUtf8(t[1]));
    ShowQueryGrid(Query.get(), ResultTitle());
  } catch (...) {
    // A failure gets the same clean-up as the normal end, query first and table second, and the
    // exception then goes on to the caller.
    CloseDataSet(Query.get());
    DropMfTable(Query->DatabaseName(), QStringLiteral("#MF"));
    throw;
  }
  CloseDataSet(Query.get());
  DropMfTable(Query->DatabaseName(), QStringLiteral("#MF"));
}

void ShowAvailabilityStatement() {
  QPointer<TFormFltAvailability>& w = AvailabilityWindow();
  if (!w) {
    w = TChildFormAvto::CreateForRecord<TFormFltAvailability>(nullptr, actView, nullptr);
    // Kept for the next opening; gone with the program.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, w, [] { FreeAvailabilityStatement(); });
  }
  w->ShowModal();
}

// Harmless when no window exists, since deleting null does nothing; the next
// ShowAvailabilityStatement makes a new one.
void FreeAvailabilityStatement() { delete AvailabilityWindow().data(); }
