/*
 * Builds and shows a statement of fixed asset movements for a span of months, either receipts or
 * expenses. One window serves both kinds: the opening function sets the title and the direction
 * flag, and confirming the window runs the statement without accepting the dialog. A run turns the
 * months, the filter and the check boxes into one SQL script that fills a temporary table, adds
 * charge and wear per card, and selects the rows for a grid. The filter fields are shared by the
 * script's inserts and are rebound to the credit or debit columns before each one, so a condition
 * must be read right after its binding.
 */
#include "FormFltMoveVed.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AssetsSettings.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "MfUtils.h"
#include "Prompter.h"
#include "FltConfig.h"
#include "FltFlags.h"
#include "FltForm.h"
#include "FltSelect.h"
#include "MfSection.h"
#include "MonthYearEdit.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "SqlUtils.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

// The pointer clears itself when the window is destroyed by any route, so a later opening sees
// null and builds a new window instead of using a dead one.
QPointer<TFormFltMoveVed>& MoveWindow() {
  static QPointer<TFormFltMoveVed> w;
  return w;
}

// Gives the month name and the year for the title, or an empty string for an invalid date. The
// month number 1 to 12 is used directly as the index, so entry 0 of the list is never read; a
// month beyond the list's end leaves the name empty and keeps the year.
QString MonthText(const TMonthYearEdit* Edit) {
  const QDate d = Edit->GetValue().ToDate();
  if (!d.isValid()) return QString();
  const QStringList& names = Edit->MonthList();
  const QString name = d.month() < names.size() ? names.at(d.month()) : QString();
  return name + QLatin1Char(' ') + QString::number(d.year());
}

}  // namespace

TFormFltMoveVed::TFormFltMoveVed(QWidget* Parent) : TChildFormAvto(Parent), QR(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("FormFltMoveVed"));
  DesignCaption = QStringLiteral("Ведомость движения основных средств");
  setWindowTitle(DesignCaption);
  WritesRecord = false;
  QR->SetName(QStringLiteral("QR"));
  QR->SetDatabaseName(CurrentDatabaseName());

  auto* top = new QWidget(this);
  auto* h = new QHBoxLayout(top);
  h->setContentsMargins(4, 4, 4, 0);
  gbPeriod = new QGroupBox(QStringLiteral(" Период "), top);
  gbPeriod->setObjectName(QStringLiteral("gbPeriod"));
  auto* p = new QHBoxLayout(gbPeriod);
  auto* lFrom = new QLabel(QStringLiteral("С"), gbPeriod);
  lFrom->setObjectName(QStringLiteral("lFrom"));
  p->addWidget(lFrom);
  BegMY = NewMfMonthEdit(gbPeriod, "BegMY", true);
  p->addWidget(BegMY);
  auto* lTo = new QLabel(QStringLiteral("По"), gbPeriod);
  lTo->setObjectName(QStringLiteral("lTo"));
  p->addWidget(lTo);
  EndMY = NewMfMonthEdit(gbPeriod, "EndMY", false);
  p->addWidget(EndMY);
  h->addWidget(gbPeriod);
  auto* checks = new QVBoxLayout();
  cbReValue = new QCheckBox(QStringLiteral("Включая переоценку"), top);
  cbReValue->setObjectName(QStringLiteral("cbReValue"));
  cbReValue->setChecked(true);
  cbFull = new QCheckBox(QStringLiteral("Полная форма"), top);
  cbFull->setObjectName(QStringLiteral("cbFull"));
  cbFull->setChecked(true);
  checks->addWidget(cbReValue);
  checks->addWidget(cbFull);
  h->addLayout(checks);
  h->addStretch(1);
  AddControl(top);
  PanelFlt = new QWidget(this);
  PanelFlt->setObjectName(QStringLiteral("PanelFlt"));
  AddControl(PanelFlt, 1);
  // Both ends start at the same month, so an untouched form asks for a one-month period.
  BegMY->SetValue(CalcPeriod());
  EndMY->SetValue(CalcPeriod());

  Flt = new TDBFlt(this);
  Flt->setObjectName(QStringLiteral("Flt"));
  // This condition is joined by AND to the direction fixed in each insert of BuildScript. Choosing
  // 3 (disposal) for a receipts statement therefore leaves no rows, as its inserts take only
  // directions 1 and 2.
  FltFlgDir = CreateFltField(QStringLiteral("TFltSelectValue"), Flt, nullptr, QStringLiteral("m.FlgDir"), QString(),
                             QStringLiteral("Движение"), QStringLiteral("FltFlgDir"), 0);
  static_cast<TFltSelectValue*>(FltFlgDir)->SetStrings(
      {QStringLiteral("Поступление=1"), QStringLiteral("Перемещение=2"), QStringLiteral("Выбытие=3")});
  FltMT = AddFltSelect(Flt, nullptr, 1, QStringLiteral("FltMT"), QStringLiteral("Тип движения"), QString(), QStringLiteral("m.MTCode"),
                       155, true);
  AddMfCardLook(Flt, F, 2, QStringLiteral("m"), QStringLiteral("FltOfcKey"), QStringLiteral("FltOfcCode"), QStringLiteral("FltName"),
                QStringLiteral("Номер"));
  FltFromCard = CreateFltField(QStringLiteral("TFltBoolean"), Flt, nullptr, QString(), QString(),
                               QStringLiteral("Наименование из карточки"), QStringLiteral("FltFromCard"), 3);
  // The field is an option, not a condition: it has no column and stays out of the WHERE text.
  // BuildScript reads its value itself to pick the source of number and name.
  FltFromCard->ToSQL = false;
  // The credit prefix is only the starting binding; InsertWhere binds the fields again to the side
  // of each insert.
  AddMfAttrFields(Flt, F, -1, QStringLiteral("M.Kr"));
  AddMfCouFilter(Flt, F, QStringLiteral("c.Reg"));
  AddMfCbcFilter(Flt, F, QStringLiteral("M.KrCbc"));
  // Needs the card field and the centre field, so it must follow the calls that create them.
  InstallMfCardChooser(F.FltOfcCode, F.FltCou);
  // Restoring comes after the last field has been added, so that saved settings meet the complete
  // set of fields.
  RestoreFilterConfig(Flt);
  FFltForm = new TFltForm(nullptr);
  FFltForm->Embed(PanelFlt);
  FFltForm->SetFilter(Flt);
  resize(640, 480);
}

// Flt is a child of this window and is deleted by the base destructor, after this body. The filter
// form is detached first so that it doesn't keep a pointer to a deleted filter.
TFormFltMoveVed::~TFormFltMoveVed() {
  if (FFltForm) FFltForm->SetFilter(nullptr);
}

// The button is shown after the base call, so whatever the base decides for the view mode is
// overridden: here the button starts the statement.
void TFormFltMoveVed::UpdateButtons() {
  TChildFormAvto::UpdateButtons();
  BtnOk->setVisible(true);
}

void TFormFltMoveVed::GetOkCaption(QString& Text) { Text = QStringLiteral("Составить"); }
void TFormFltMoveVed::GetCancelCaption(QString& Text) { Text = QStringLiteral("Закрыть"); }
void TFormFltMoveVed::GetModeName(QString& Text) { Text.clear(); }

// Returns false even after a successful run, because the statement is a side effect of the check
// and not a record to accept. The user can change the filter and run it again.
bool TFormFltMoveVed::ValidateRecord() {
  if (TChildFormAvto::ValidateRecord()) RunStatement();
  return false;
}

// The result starts with AND, so it must follow an existing WHERE, which the period text supplies.
// For a transfer insert the filter and the test for changed attributes are added only while the
// filter is active; without a filter, transfers pass whether or not an attribute changed. The
// budget and chart conditions are added in both cases.
QString TFormFltMoveVed::InsertWhere(const QString& Side, bool Changes) {
  const QString prefix = QStringLiteral("M.") + Side;
  // Changes the shared fields F, so it has to run before GetSqlWhere; otherwise the text would
  // name the columns of the previous insert's side.
  BindMfAttrFields(F, prefix, false);
  QString where;
  if (!Changes || Flt->IsActive()) {
    where = Flt->GetSqlWhere();
    if (Changes) AppendAndCond(where, MfAttrChangeConds(F, QStringLiteral("M"), QStringLiteral("<>")));
  }
  AppendAndCond(where, MfStdConditions(QStringLiteral("Bud.Id"), QStringLiteral("C.Plan_Id")));
  return where.isEmpty() ? QString() : QStringLiteral("AND ") + where;
}

bool TFormFltMoveVed::BuildScript() {
  const TDateTime S = MfMonthStart(BegMY->GetValue());
  const TDateTime E = MfMonthStart(EndMY->GetValue());
  // Both dates are already cut to the start of their month, so choosing the same month twice is a
  // valid period.
  if (E < S) {
    ShowMessage(QStringLiteral("Дата начала должна быть меньше даты конца!\r\nНеправильно задан период!"));
    return false;
  }
  // The period is half-open, from S up to but not including N. March to May gives from 1 March to
  // before 1 June, which takes in any time on the last day of May.
  const TDateTime N = MfNextMonth(E);
  auto* fromCard = qobject_cast<TFltBoolean*>(FltFromCard);
  // Takes number and name from the card only if the option is both switched on and set to true;
  // otherwise they are those stored on the movement line. The trailing comma is part of the text,
  // as it is placed inside the SELECT list.
  const QString numName = fromCard && fromCard->GetIsOn() && fromCard->Value ? QStringLiteral("c.OfcNum,c.name,")
                                                                              : QStringLiteral("m.OfcNum,m.name,");
  TMfSection* s = SectionAssets();
  // Falls back to 20 characters when there is no assets section or it reports no positive width.
  const int inv = s && s->InvNumWidth() > 0 ? s->InvNumWidth() : 20;
  const QString period = QStringLiteral("WHERE m.DocMY>=") + SqlDateLiteral(S) + QStringLiteral(" AND m.DocMY<") + SqlDateLiteral(N);

  QStringList sql;
  // A temporary table lives as long as the database session, so one left by an earlier run would
  // make CREATE fail without this drop.
  sql << QStringLiteral("DROP TABLE IF EXISTS tmp_Move;")
      << QStringLiteral("CREATE TEMP TABLE tmp_Move (OfcCode INT NULL, OfcNum INT NULL, Name VARCHAR(60) NULL, BudName VARCHAR(70) NULL,"
                        " Cbc VARCHAR(25) NULL, Reg SMALLINT NULL, Sbd VARCHAR(100) NULL, Doc VARCHAR(10) NULL, Cost NUMERIC(19,4) NULL,"
                        " InvNum VARCHAR(%1) NULL, Account VARCHAR(%2) NULL, AmrCode INT NULL, AmrNorm NUMERIC(28,3) NULL,"
                        " LastSum NUMERIC(19,4) NULL, ActMY TIMESTAMP(0) NULL, Loss NUMERIC(19,4) NULL, DocMY TIMESTAMP(0) NULL)")
             .arg(inv)
             .arg(AccPathSize())
      << QStringLiteral("GO");
  // Appends one complete INSERT for a side. Side goes into the column names, so "Kr" reads
  // m.KrAccount and "Db" reads m.DbAccount, and the budget and subdivision joins follow the same
  // side. Outer joins keep a movement whose card or reference entry is missing, unless a condition
  // on the joined table drops it. The norm is the current one for flag 0, the stored one for flag
  // 1, and 0 for anything else, null included.
  const auto insert = [&](const QString& Side, const QString& Cost, const QString& Extra, bool Changes) {
    sql << QStringLiteral("INSERT INTO tmp_Move (OfcCode,OfcNum,Name,BudName,Cbc,Reg,Sbd,Doc,Cost,InvNum,Account,AmrCode,AmrNorm,ActMY,DocMY)")
        << QStringLiteral("SELECT m.OfcCode,") + numName + QStringLiteral("Bud.Name,COALESCE(m.%1Cbc,''),c.Reg,").arg(Side) +
               SubdivisionNameExpr(QStringLiteral("Sbd")) + QStringLiteral(",doc.shifr,") + Cost +
               QStringLiteral(",m.%1InvNum,m.%1Account,m.%1AmrCode,CASE m.%1FlgNorm WHEN 0 THEN m.%1AmrNormCur WHEN 1 THEN m.%1AmrNorm"
                              " ELSE 0 END,c.ActMY,m.DocMY")
                   .arg(Side)
        << QStringLiteral("FROM MFMove m")
        << QStringLiteral("LEFT OUTER JOIN reference doc ON (doc.type='ДВИЖ ОС') AND (m.MTCode=doc.code)")
        << QStringLiteral("LEFT OUTER JOIN MFCard c ON c.OfcKey=m.OfcCode")
        << QStringLiteral("LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id=m.%1BudCode").arg(Side)
        << QStringLiteral("LEFT OUTER JOIN subdivision Sbd ON Sbd.keysbd=m.%1SbdCode").arg(Side) << period + Extra
        << InsertWhere(Side, Changes) << QStringLiteral("GO");
  };
  if (Receipt) {
    insert(QStringLiteral("Kr"), QStringLiteral("m.KrCost"), QStringLiteral(" AND m.FlgDir=1"), false);
    insert(QStringLiteral("Kr"), QStringLiteral("m.KrCost"), QStringLiteral(" AND m.FlgDir=2"), true);
    // Adds a row with only the difference in cost: a transfer from 1000 to 1200 gives 200, and one
    // from 1200 to 1000 gives -200. Equal costs add nothing, nor does a null on either side, since
    // the comparison is then not true. The check box has no effect on the expenses statement.
    if (cbReValue->isChecked())
      insert(QStringLiteral("Kr"), QStringLiteral("m.KrCost-m.DbCost"), QStringLiteral(" AND m.FlgDir=2 AND m.KrCost<>m.DbCost"), false);
  } else {
    insert(QStringLiteral("Db"), QStringLiteral("m.DbCost"), QStringLiteral(" AND m.FlgDir=3"), false);
    insert(QStringLiteral("Db"), QStringLiteral("m.DbCost"), QStringLiteral(" AND m.FlgDir=2"), true);
  }
  // The card's charge over the whole period, and its wear at the end of the end month.
  sql << QStringLiteral("UPDATE tmp_Move SET LastSum=(SELECT SUM(src.LastSum) FROM MFLoss src WHERE src.OfcCode=tmp_Move.OfcCode"
                        " AND src.CalcMY>=%1 AND src.CalcMY<%2)")
             .arg(SqlDateLiteral(S), SqlDateLiteral(N))
      << QStringLiteral("GO")
      << QStringLiteral("UPDATE tmp_Move dst SET Loss=src.LastSum+src.Loss FROM MFLoss src WHERE src.OfcCode=dst.OfcCode"
                        " AND src.CalcMY>=%1 AND src.CalcMY<%2")
             .arg(SqlDateLiteral(E), SqlDateLiteral(N))
      << QStringLiteral("GO")
      // A card with several lines in the period shows its charge and wear on its first row only:
      // summed, they would count it once per line.
      << QStringLiteral("UPDATE tmp_Move t SET LastSum=NULL, Loss=NULL FROM (SELECT ctid c, row_number() OVER (PARTITION BY OfcCode"
                        " ORDER BY Doc,OfcNum,Name,ctid) n FROM tmp_Move) d WHERE t.ctid=d.c AND d.n>1")
      << QStringLiteral("GO")
      << QStringLiteral("SELECT mov.OfcNum,mov.Name,mov.BudName,mov.Cbc,Reg.Name AS RegName,mov.Sbd,mov.Doc,mov.Cost,"
                        "mov.InvNum,mov.Account,mov.AmrCode,mov.AmrNorm,mov.LastSum,mov.ActMY,mov.Loss")
      << QStringLiteral("FROM tmp_Move mov LEFT OUTER JOIN AmbReg Reg ON Reg.Id=mov.Reg")
      << QStringLiteral("ORDER BY mov.Doc,mov.OfcNum,mov.Name");
  QR->SQL().Assign(sql);
  return true;
}

// Lines are separated by a carriage return: window title, period, the filter if one is active,
// then the organisation.
QString TFormFltMoveVed::ResultTitle() const {
  QString title = windowTitle();
  title += QStringLiteral("\rЗа период: с ") + MonthText(BegMY) + QStringLiteral(" по ") + MonthText(EndMY);
  if (Flt->IsActive()) title += QStringLiteral("\rФильтр: ") + Flt->GetCaptionText();
  title += QLatin1Char('\r') + MfOrgName();
  return title;
}

void TFormFltMoveVed::RunStatement() {
  CloseDataSet(QR.get());
  // With a wrong period the run ends here, and the previous result is already closed.
  if (!BuildScript()) return;
  try {
    RunQueryScript(QR.get(), true);
  } catch (...) {
    DropMfTable(QR->DatabaseName(), QStringLiteral("#Move"));
    CloseDataSet(QR.get());
    throw;
  }
  DropMfTable(QR->DatabaseName(), QStringLiteral("#Move"));
  // Labels are matched by column name, so the keys must equal the names in the script's final
  // SELECT, including the alias RegName. A name that isn't found is skipped silently.
  static const char* const titles[][2] = {
      {"OfcNum", "№ карточки"}, {"Name", "Наименование"}, {"BudName", "Бюджет"}, {"Cbc", "КБК"}, {"RegName", "ЦОУ"},
      {"Sbd", "Подразделение"}, {"Doc", "Документ"}, {"Cost", "Балансовая стоимость"}, {"InvNum", "Инвентарный №"},
      {"Account", "Балансовый счет"}, {"AmrCode", "Шифр амортиз."}, {"AmrNorm", "Норма"}, {"LastSum", "Износ за период"},
      {"ActMY", "Дата ввода"}, {"Loss", "Износ на дату эксплуатации"}};
  for (const auto& t : titles)
    if (TField* f = QR->FindField(QLatin1String(t[0]))) f->SetDisplayLabel(QString::fromUtf8(t[1]));
  // The short form hides nine columns and leaves card number, name, budget, centre, cost and
  // inventory number. The query computes the hidden ones all the same.
  if (!cbFull->isChecked())
    for (const char* n : {"Sbd", "Doc", "Account", "Cbc", "AmrCode", "AmrNorm", "LastSum", "ActMY", "Loss"})
      if (TField* f = QR->FindField(QLatin1String(n))) f->SetVisible(false);
  const QString title = ResultTitle();
  ShowQueryPrintName = windowTitle();
  try {
    ShowQueryGrid(QR.get(), title);
  } catch (...) {
    CloseDataSet(QR.get());
    throw;
  }
  CloseDataSet(QR.get());
}

// Title and direction are set on each call because the same window is reused for both statements.
// The months, check boxes and filter are not reset here.
void ShowMoveStatement(bool Receipt) {
  QPointer<TFormFltMoveVed>& w = MoveWindow();
  if (!w) {
    w = new TFormFltMoveVed();
    w->SetModeAndRecord(actView, nullptr);
    // Kept for the next opening; gone with the program.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, w, [] { FreeMoveStatement(); });
  }
  QString title = QStringLiteral("Ведомость движения ОС") + (Receipt ? QStringLiteral(" приход") : QStringLiteral(" расход"));
  if (CurrentBudCode() != 0) title += QStringLiteral("\r(") + CurrentBudName() + QLatin1Char(')');
  w->SetRecordTitle(title);
  w->Receipt = Receipt;
  w->ShowModal();
}

// Deleting a null pointer does nothing, so this may be called when the window was never opened or
// is already gone.
void FreeMoveStatement() { delete MoveWindow().data(); }
