/*
 * Builds a turnover statement per correspondent: opening balance, accruals and payments of a span
 * of months, and closing balance, with balances split into debit and credit. A refresh goes
 * through PrepareQuery, where Fill turns the filter into SQL conditions, gathers sums in the tmp_q
 * tables and leaves the result in a temporary table named for the window. The list and the printed
 * form both read that table, so it must exist while either is open, and it is dropped when the
 * window closes. The sums keep the order s1 to s6 throughout: opening debit, opening credit,
 * accrued, paid, closing debit, closing credit.
 */
#include "GridObByNach.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BandLabel.h"
#include "BilCustomSection.h"
#include "BilFlt.h"
#include "Budget.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "FltFlags.h"
#include "FltLook.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "GridPrintParms.h"
#include "PreviewForm.h"
#include "PrinterPreview.h"
#include "AmbDBGrid.h"
#include "PrintPanel.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StatementParts.h"
#include "StrUtils.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLineEdit>

namespace {

// Numbers the windows: the constructor increments it into FSuffix, so two open statements get
// tmp_oborot_1 and tmp_oborot_2 and do not overwrite each other's rows.
int gOborotCounter = 0;

QString Num(int N) { return QString::number(N); }

// Gives the first day of the month that holds Value. A value that converts to no valid date falls
// back to the current month: on the 17th, addDays(1 - 17) steps back 16 days to the 1st.
QDate MonthOf(double Value) {
  const QDate d = TDateTime(Value).ToDate();
  return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate::currentDate().addDays(1 - QDate::currentDate().day());
}

// The totals format of a list's print parameters; the usual one without them.
QString TotalsFormatOf(TCustomGridPrintParms* Parms) {
  // A dynamic_cast of a null pointer yields null, so missing parameters, parameters of another
  // type and an empty format end in the same default.
  auto* p = dynamic_cast<TGridPrintParms*>(Parms);
  return p && !p->Totals.Format.isEmpty() ? p->Totals.Format : QStringLiteral("#,##0.00");
}

// The position matters, not just the names: sum i goes to printed cell i + 2 and to footer total
// i. A reordering here must be matched in Fill, GetColumns and the form.
const char* const kSums[6] = {"s1", "s2", "s3", "s4", "s5", "s6"};

}  // namespace

// Sets up the window, its filter and the totals panel. The table's number is taken here once and
// stays the same for the window's life, so later refreshes reuse one table.
TGridObByNach::TGridObByNach(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()), FSuffix(++gOborotCounter) {
  setObjectName(QStringLiteral("GridObByNach"));
  DesignCaption = QStringLiteral("Оборотная ведомость за ");
  setWindowTitle(DesignCaption);
  UseWorkQuery(qSelect, QTmp.get());
  SetStoreColumns(true);
  SetActions(MakeActionSet({actChange, actFilter}));
  SetRights(MakeActionSet({actView, actChange, actFilter}));

  TDBFlt* flt = EnsureDBFlt(this);
  // Evaluated at the call, so it gives the number of fields outside the groups at that moment and
  // places the next filter after them.
  const auto at = [flt] { return FltFieldCount(flt, nullptr); };
  FltPeriod = AddMonthFilter(flt);
  FltPeriod->SetIsOn(true);
  FltBil = AddFilterGroup(flt, QStringLiteral("Счета"), QStringLiteral("FltBil"));
  FltBilCodeType = AddBilCodeTypeFilter(flt, FltBil, QStringLiteral("CodeType"));
  FltBilCodeType->SetTitle(QStringLiteral("Тип счета"));
  FltBilPlace = AddBilPlaceFilter(flt, FltBil, QStringLiteral("Place"));
  FltPay = AddFilterGroup(flt, QStringLiteral("Платежи"), QStringLiteral("FltPay"));
  FltPayCodeType = AddPayCodeTypeFilter(flt, FltPay, QStringLiteral("CodeType"));
  FltPayCodeType->SetTitle(QStringLiteral("Тип платежа"));
  FltPayPlace = AddPayPlaceFilter(flt, FltPay, QStringLiteral("Place"));
  FltCodePay = AddBilPayerFilter(flt, QString());
  FltCodePay->SetTitle(QStringLiteral("Корреспондент"));
  // Without a section, or in one with no financing source, FltSrcFin is not created; Condition
  // therefore tests the pointer before using it.
  if (TBilCustomSection* s = BilSectionOrNull(); s && s->HasPaySrcFin())
    FltSrcFin = AddSrcFinFilter(flt, nullptr, at(), QStringLiteral("COALESCE(SrcFin,0)"));
  FltCou = AddCouFilter(flt, QStringLiteral("Reg"));
  // The window writes every condition itself.
  for (int i = 0; i < flt->GetFieldCount(); ++i) flt->GetField(i)->ToSQL = false;

  PnlSum = new QWidget(this);
  PnlSum->setObjectName(QStringLiteral("PnlSum"));
  auto* row = new QHBoxLayout(PnlSum);
  row->setContentsMargins(4, 2, 4, 2);
  row->addStretch(1);
  for (int i = 0; i < 6; ++i) {
    Edit[i] = new QLineEdit(PnlSum);
    Edit[i]->setObjectName(QStringLiteral("Edit") + Num(i + 1));
    Edit[i]->setReadOnly(true);
    Edit[i]->setAlignment(Qt::AlignRight);
    Edit[i]->setFixedWidth(110);
    row->addWidget(Edit[i]);
  }
  if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(box->indexOf(PanelGrid) + 1, PnlSum);
  // Compared without regard to case because the column list spells the field Shifr while the table
  // declares shifr.
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QLatin1String("shifr"), Qt::CaseInsensitive) == 0) Alignment = taRightJustify;
  };
  AskFilter = true;
  CollectActions();
  // The change action serves as the print command here: its button gets a new text, and
  // ExecuteRecordAction sends the action to BtnChangeClick.
  if (BtnChange) {
    BtnChange->setText(QStringLiteral("Печать"));
    BtnChange->setToolTip(QStringLiteral("Печать ведомости"));
  }
  resize(1000, 560);
}

// Covers a window destroyed without an accepted close event. QTmp is still alive in the destructor
// body, so the drop can run on its connection.
TGridObByNach::~TGridObByNach() { DropOborot(); }

QString TGridObByNach::OborotTable() const { return QStringLiteral("tmp_oborot_") + Num(FSuffix); }

// Fixed names, unlike the result table's, and tmp_q1 is also the work table of TGridPayStatement.
// Fill therefore drops leftovers before creating them, and PrepareQuery drops them on success and
// on failure.
QStringList TGridObByNach::WorkTables() {
  return {QStringLiteral("tmp_q1"), QStringLiteral("tmp_q2"), QStringLiteral("tmp_q3"), QStringLiteral("tmp_q4"), QStringLiteral("tmp_q5"), QStringLiteral("tmp_q6")};
}

// Kind 0 groups by payer and any other kind by recipient; with no bill section the statement is
// built for kind 0.
int TGridObByNach::DocKind() const {
  TBilCustomSection* s = BilSectionOrNull();
  return s ? s->FlgDirBill : 0;
}

QDate TGridObByNach::DateBeg() const { return MonthOf(FltPeriod->MinValue()); }

// The last day of the closing month, found by going to the first of the next month and one day
// back: February 2024 gives 1 March, then 29 February.
QDate TGridObByNach::DateEnd() const { return MonthOf(FltPeriod->MaxValue()).addMonths(1).addDays(-1); }

// Limits bills and payments separately to the section's workplaces; without a section both limits
// are set to an empty string.
void TGridObByNach::ApplySectionFilters() {
  TBilCustomSection* s = BilSectionOrNull();
  FltBilPlace->SetPlaces(s ? s->FltPlaceBill : QString());
  FltPayPlace->SetPlaces(s ? s->FltPlacePay : QString());
}

// The period is switched back on after editing because DateBeg, DateEnd and each Condition read it
// whatever the user left set. A cancelled dialog returns before that.
bool TGridObByNach::EditFilter() {
  if (!TGridTools::EditFilter()) return false;
  FltPeriod->SetIsOn(true);
  return true;
}

// Builds the WHERE text for one of Fill's four selections: bills or payments, before the period or
// within it. The two ranges of one kind of document meet without a gap or overlap, so a document
// counts either in the opening balance or in the turnover.
QString TGridObByNach::Condition(bool Bills, bool InPeriod) {
  const int kind = DocKind();
  QString w = QStringLiteral("FlgDir=") + Num(kind);
  TFltWrpPlace* place = Bills ? FltBilPlace : FltPayPlace;
  // The fixed workplace condition is added even when the user's filter is off; the user's own
  // choice is joined with AND and can only narrow it.
  AppendAndCond(w, place->GetFixSQLText());
  if (place->GetIsOn()) AppendAndCond(w, place->GetSql());
  TFltSelect* type = Bills ? FltBilCodeType : FltPayCodeType;
  if (type->GetIsOn()) AppendAndCond(w, type->GetSql());
  if (FltCodePay->GetIsOn()) {
    // The one correspondent filter serves both sides, so its columns are pointed at payer or
    // recipient before GetSql writes them into the condition. They must match the columns Fill
    // groups by.
    FltCodePay->FieldName = kind == 0 ? QStringLiteral("CodePay") : QStringLiteral("CodeRec");
    FltCodePay->FldSprNum = kind == 0 ? QStringLiteral("SprPay") : QStringLiteral("SprRec");
    AppendAndCond(w, FltCodePay->GetSql());
  }
  const QDate b = DateBeg(), e = DateEnd();
  if (Bills) {
    // The accrual month, or the month of registration when either part of it is unset.
    const QString month = QStringLiteral("(CASE WHEN COALESCE(pMonth,0)=0 OR COALESCE(pYear,0)=0"
                                         " THEN EXTRACT(YEAR FROM DateReg)*12+EXTRACT(MONTH FROM DateReg) ELSE pYear*12+pMonth END)");
    // Months are compared as year*12+month, which makes neighbouring months differ by 1 across a
    // year's end: December 2023 is 24288 and January 2024 is 24289. For January to March 2024 the
    // period is BETWEEN 24289 AND 24291, and the opening balance takes bills below 24289.
    const int first = b.year() * 12 + b.month(), last = e.year() * 12 + e.month();
    AppendAndCond(w, InPeriod ? month + QStringLiteral(" BETWEEN ") + Num(first) + QStringLiteral(" AND ") + Num(last) : month + QStringLiteral("<") + Num(first));
  } else {
    // The upper bound is the day after the period with a strict comparison, so payments with a
    // time on the last day still count. January to March 2024 gives DateReg>=1 January AND
    // DateReg<1 April; the opening balance takes DateReg<1 January.
    QString range = QStringLiteral("DateReg<") + SqlDateLiteral(TDateTime::FromDate(InPeriod ? e.addDays(1) : b));
    if (InPeriod) range = QStringLiteral("DateReg>=") + SqlDateLiteral(TDateTime::FromDate(b)) + QStringLiteral(" AND ") + range;
    AppendAndCond(w, range);
  }
  // A budget code of 0 means no budget is chosen, and documents of all budgets are counted.
  if (CurrentBudCode() != 0) AppendAndCond(w, QStringLiteral("BudCode=") + SqlIntLiteral(CurrentBudCode()));
  if (FltSrcFin && FltSrcFin->GetIsOn()) AppendAndCond(w, FltSrcFin->GetSql());
  QString cou;
  CouCondition(QString(), 0, FltCou, cou, QStringLiteral("Reg"));
  AppendAndCond(w, cou);
  return w;
}

// Fills the result table in stages. Bills and payments go into tmp_q1 as separate rows, tmp_q2
// joins them per correspondent, tmp_q3 holds opening balances and turnovers as separate rows, and
// tmp_q4 merges those. tmp_q5 splits the signed balances into debit and credit, and tmp_q6 adds
// code and name. Correspondents with a zero opening balance and no turnover drop out on the way.
void TGridObByNach::Fill() {
  const int kind = DocKind();
  const QString x = kind == 0 ? QStringLiteral("CodePay,SprPay") : QStringLiteral("CodeRec,SprRec");
  const QString o = OborotTable();
  const QString money = QStringLiteral(" NUMERIC(19,4) NULL");
  const QString pair = QStringLiteral("Code INT NULL, Spr INT NULL, ");
  // Bills fill sum1 with 0 in sum2, payments the reverse, so the later SUM per Code and Spr puts
  // both on one row even when a correspondent has only one of them.
  const auto into = [&x](const char* Table, const char* Sums, const QString& From, const QString& Where) {
    return QStringLiteral("INSERT INTO ") + QLatin1String(Table) + QStringLiteral(" (Code,Spr,sum1,sum2) SELECT ") + x + QLatin1Char(',') + QLatin1String(Sums) +
           QStringLiteral(" FROM ") + From + QStringLiteral(" WHERE ") + Where + QStringLiteral(" GROUP BY ") + x + QLatin1Char(';');
  };
  const QString bills0 = Condition(true, false), pays0 = Condition(false, false), bills1 = Condition(true, true), pays1 = Condition(false, true);
  // Paid minus accrued: a positive balance is the correspondent's credit, before the swap of kind 1.
  const QString close = QStringLiteral("(COALESCE(s3,0)-COALESCE(s2,0)+COALESCE(s1,0))");
  // Worked case: bills of 100 and payments of 40 before the period give s1 = 40-100 = -60. With 50
  // accrued and 130 paid within it, the close is 130-50-60 = 20. The row falls in the second sign
  // case: opening debit 60, opening credit 0, accrued 50, paid 130, closing debit 0, closing
  // credit 20.
  const QString c = close;
  // For the other kind the debit and credit columns change places in the SELECT while the target
  // columns stay put: the opening debit 60 and closing credit 20 of the case above land as opening
  // credit 60 and closing debit 20. Accrued and paid are not swapped.
  const QString order = kind == 0 ? QStringLiteral("shifr,name,s1,s2,s3,s4,s5,s6") : QStringLiteral("shifr,name,s2,s1,s3,s4,s6,s5");
  // The lower limit of 1 keeps the declaration from becoming VARCHAR(0) when a size comes back as
  // 0.
  const QString shifr = QStringLiteral("VARCHAR(") + Num(qMax(AllRefShifrSize(), 1)) + QStringLiteral(") NULL"),
                name = QStringLiteral("VARCHAR(") + Num(qMax(AllRefNameSize(), 1)) + QStringLiteral(") NULL");
  // The order of the statements is essential: tmp_q1 and tmp_q2 are emptied between the two
  // halves, otherwise the sums before the period would be counted again as turnover. The result
  // table is created only if missing and truncated just before its new rows go in, so repeated
  // refreshes do not add up.
  QStringList sql{
      QStringLiteral("DROP TABLE IF EXISTS ") + WorkTables().join(QLatin1Char(',')) + QLatin1Char(';'),
      QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + o + QStringLiteral(" (shifr ") + shifr + QStringLiteral(", name ") + name +
          QStringLiteral(", s1") + money + QStringLiteral(", s2") + money + QStringLiteral(", s3") + money + QStringLiteral(", s4") + money +
          QStringLiteral(", s5") + money + QStringLiteral(", s6") + money + QStringLiteral(");"),
      QStringLiteral("CREATE TEMP TABLE tmp_q1 (") + pair + QStringLiteral("sum1") + money + QStringLiteral(", sum2") + money + QStringLiteral(");"),
      QStringLiteral("CREATE TEMP TABLE tmp_q2 (") + pair + QStringLiteral("sum1") + money + QStringLiteral(", sum2") + money + QStringLiteral(");"),
      QStringLiteral("CREATE TEMP TABLE tmp_q3 (") + pair + QStringLiteral("s1") + money + QStringLiteral(", s2") + money + QStringLiteral(", s3") + money + QStringLiteral(");"),
      QStringLiteral("CREATE TEMP TABLE tmp_q4 (") + pair + QStringLiteral("s1") + money + QStringLiteral(", s2") + money + QStringLiteral(", s3") + money + QStringLiteral(");"),
      QStringLiteral("CREATE TEMP TABLE tmp_q5 (") + pair + QStringLiteral("s1") + money + QStringLiteral(", s2") + money + QStringLiteral(", s3") + money +
          QStringLiteral(", s4") + money + QStringLiteral(", s5") + money + QStringLiteral(", s6") + money + QStringLiteral(");"),
      QStringLiteral("CREATE TEMP TABLE tmp_q6 (shifr ") + shifr + QStringLiteral(", name ") + name + QStringLiteral(", s1") + money + QStringLiteral(", s2") + money +
          QStringLiteral(", s3") + money + QStringLiteral(", s4") + money + QStringLiteral(", s5") + money + QStringLiteral(", s6") + money + QStringLiteral(");"),
      // Before the period.
      into("tmp_q1", "SUM(sumprc),0", QStringLiteral("bill"), bills0),
      into("tmp_q1", "0,SUM(sumprc)", QStringLiteral("pay"), pays0),
      QStringLiteral("INSERT INTO tmp_q2 (Code,Spr,sum1,sum2) SELECT Code,Spr,SUM(sum1),SUM(sum2) FROM tmp_q1 GROUP BY Code,Spr;"),
      QStringLiteral("INSERT INTO tmp_q3 (Code,Spr,s1,s2,s3) SELECT Code,Spr,COALESCE(sum2,0)-COALESCE(sum1,0),0,0 FROM tmp_q2;"),
      QStringLiteral("DELETE FROM tmp_q3 WHERE s1=0;"),
      QStringLiteral("DELETE FROM tmp_q1;"),
      QStringLiteral("DELETE FROM tmp_q2;"),
      // Within it.
      into("tmp_q1", "SUM(sumprc),0", QStringLiteral("bill"), bills1),
      into("tmp_q1", "0,SUM(sumprc)", QStringLiteral("pay"), pays1),
      QStringLiteral("INSERT INTO tmp_q2 (Code,Spr,sum1,sum2) SELECT Code,Spr,SUM(sum1),SUM(sum2) FROM tmp_q1 GROUP BY Code,Spr;"),
      QStringLiteral("DELETE FROM tmp_q2 WHERE COALESCE(sum1,0)=0 AND COALESCE(sum2,0)=0;"),
      QStringLiteral("INSERT INTO tmp_q3 (Code,Spr,s1,s2,s3) SELECT Code,Spr,0,sum1,sum2 FROM tmp_q2;"),
      QStringLiteral("INSERT INTO tmp_q4 (Code,Spr,s1,s2,s3) SELECT Code,Spr,SUM(s1),SUM(s2),SUM(s3) FROM tmp_q3 GROUP BY Code,Spr;"),
  };
  // The four sign cases of the opening and closing balances.
  sql << QStringLiteral("INSERT INTO tmp_q5 (Code,Spr,s1,s2,s3,s4,s5,s6) SELECT Code,Spr,0,s1,s2,s3,0,") + c + QStringLiteral(" FROM tmp_q4 WHERE COALESCE(s1,0)>=0 AND ") + c + QStringLiteral(">=0;")
      << QStringLiteral("INSERT INTO tmp_q5 (Code,Spr,s1,s2,s3,s4,s5,s6) SELECT Code,Spr,-s1,0,s2,s3,0,") + c + QStringLiteral(" FROM tmp_q4 WHERE COALESCE(s1,0)<0 AND ") + c + QStringLiteral(">=0;")
      << QStringLiteral("INSERT INTO tmp_q5 (Code,Spr,s1,s2,s3,s4,s5,s6) SELECT Code,Spr,0,s1,s2,s3,-") + c + QStringLiteral(",0 FROM tmp_q4 WHERE COALESCE(s1,0)>=0 AND ") + c + QStringLiteral("<0;")
      << QStringLiteral("INSERT INTO tmp_q5 (Code,Spr,s1,s2,s3,s4,s5,s6) SELECT Code,Spr,-s1,0,s2,s3,-") + c + QStringLiteral(",0 FROM tmp_q4 WHERE COALESCE(s1,0)<0 AND ") + c + QStringLiteral("<0;")
      << QStringLiteral("INSERT INTO tmp_q6 (shifr,name,s1,s2,s3,s4,s5,s6) SELECT Ref.Shifr,Ref.Name,q.s1,q.s2,q.s3,q.s4,q.s5,q.s6 FROM tmp_q5 q ") +
             SqlLeftJoinAllRef(QStringLiteral("Ref"), QStringLiteral("q.spr"), QStringLiteral("q.code")) + QLatin1Char(';')
      << QStringLiteral("TRUNCATE TABLE ") + o + QLatin1Char(';')
      << QStringLiteral("INSERT INTO ") + o + QStringLiteral(" (shifr,name,s1,s2,s3,s4,s5,s6) SELECT ") + order + QStringLiteral(" FROM tmp_q6 ORDER BY shifr;");
  QTmp->Close();
  RunQueryLines(QTmp.get(), false, sql);
  // The totals panel from one query.
  RunQueryLines(QTmp.get(), true, {QStringLiteral("SELECT SUM(s1),SUM(s2),SUM(s3),SUM(s4),SUM(s5),SUM(s6) FROM ") + o});
  // SUM over an empty table still returns one row, but with NULLs, which are shown as a formatted
  // zero.
  const QString format = TotalsFormatOf(PrintParms);
  for (int i = 0; i < 6; ++i) Edit[i]->setText(FormatFloat(format, QTmp->Fields(i)->IsNull() ? 0.0 : QTmp->Fields(i)->AsFloat()));
  QTmp->Close();
}

// Refills the table before the list opens over it, so the list shows the rows of the current
// filter. The work tables are no longer needed once Fill returns and go before the opening.
void TGridObByNach::PrepareQuery() {
  // While this is set, SetQueryActive passes an opening straight to the base class; without it, an
  // opening made during the refresh would start PrepareQuery again.
  FBuilding = true;
  try {
    Fill();
    for (const QString& t : WorkTables()) DropTableQuiet(QTmp.get(), t);
    TGridTools::PrepareQuery();
    TGridTools::SetQueryActive(true);
  } catch (...) {
    // Reset before the cleanup, so that the next opening refills the table even if a step below
    // throws. The result table is left in place: Fill copes with an existing one.
    FBuilding = false;
    QTmp->Close();
    for (const QString& t : WorkTables()) DropTableQuiet(QTmp.get(), t);
    throw;
  }
  FBuilding = false;
}

// Opening a closed list means a full refill, not just running its SELECT. Closing, opening a list
// that is already active, and openings from within PrepareQuery go to the base class.
void TGridObByNach::SetQueryActive(bool Active) {
  if (Active && !FBuilding && !IsDataSetActive()) {
    PrepareQuery();
    return;
  }
  TGridTools::SetQueryActive(Active);
}

void TGridObByNach::BuildQuery() {
  TGridTools::BuildQuery();
  // Sorts on the code right-aligned to the width its column was declared with, since plain text
  // order would put 10 before 9.
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM ") + OborotTable(),
                         QStringLiteral("ORDER BY ") + SqlRightAlignExpr(QStringLiteral("Shifr"), qMax(AllRefShifrSize(), 1))});
}

void TGridObByNach::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Шифр;Shifr;10") << QStringLiteral("Корреспондент;Name;30") << QStringLiteral("Нач.Дебет;s1;12") << QStringLiteral("Нач.Кредит;s2;12")
       << QStringLiteral("Начислено;s3;12") << QStringLiteral("Оплачено;s4;12") << QStringLiteral("Кон.Дебет;s5;12") << QStringLiteral("Кон.Кредит;s6;12");
}

// The list's sums take the general money format, while the totals panel and the printed form use
// the one from the print parameters.
void TGridObByNach::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  QString money;
  GetMoneyFormat(money);
  for (const char* name : kSums)
    if (TField* f = DataSet->FindField(QLatin1String(name))) f->SetDisplayFormat(money);
}

// The period as it follows the words of the title: one month reads as "март 2024г.", a longer span
// as "период с января 2024г. по март 2024г.". The year is compared too, so March 2023 to March
// 2024 is not taken for one month.
QString TGridObByNach::PeriodCaption() const {
  const QDate b = DateBeg(), e = MonthOf(FltPeriod->MaxValue());
  if (b.year() == e.year() && b.month() == e.month())
    return MonthNameNominative(b.month()) + QLatin1Char(' ') + Num(b.year()) + QStringLiteral("г.");
  return QStringLiteral("период с ") + MonthNameGenitive(b.month()) + QLatin1Char(' ') + Num(b.year()) + QStringLiteral("г. по ") + MonthNameNominative(e.month()) +
         QLatin1Char(' ') + Num(e.year()) + QStringLiteral("г.");
}

void TGridObByNach::AfterReopen() {
  TGridTools::AfterReopen();
  // Built anew from DesignCaption at each reopening, so the period replaces the previous one
  // instead of being appended to it.
  QString t = DesignCaption + PeriodCaption();
  if (CurrentBudCode() != 0) t += QStringLiteral("\r(") + CurrentBudName() + QLatin1Char(')');
  setWindowTitle(t);
}

bool TGridObByNach::ExecuteRecordAction(int Action) {
  if (Action == actChange) {
    BtnChangeClick();
    return false;
  }
  return TGridTools::ExecuteRecordAction(Action);
}

// Prints from the table the list was filled from, in the list's own order, without recalculating.
// The form is a local object, so it lives just as long as RunPrint runs.
void TGridObByNach::BtnChangeClick() {
  TPrinterPreview* printer = PreviewPrinter();
  // PreviewMode belongs to the printer, not to this window. The value is saved here and put back
  // on the normal path and on an exception, so that this window's preview setting does not leak
  // into other printing.
  const bool saved = printer ? printer->PreviewMode : false;
  auto* parms = dynamic_cast<TGridPrintParms*>(PrintParms);
  TPrObByNach form;
  form.DateBeg = DateBeg();
  form.DateEnd = DateEnd();
  form.TotalsFormat = TotalsFormatOf(PrintParms);
  QString order;
  GetOrderByClause(order);
  form.SetRows(OborotTable(), order);
  try {
    if (printer && parms) printer->PreviewMode = parms->IsShowPreview;
    TPrForm::RunPrint(nullptr, false, &form);
  } catch (...) {
    if (printer) printer->PreviewMode = saved;
    throw;
  }
  if (printer) printer->PreviewMode = saved;
}

// Called from the destructor too, where an escaping exception would end the program; hence the
// catch of everything.
void TGridObByNach::DropOborot() {
  if (QTmp->IsConnectionLost()) return;
  try {
    DropTableQuiet(QTmp.get(), OborotTable());
  } catch (...) {
    // A lost connection took the table with it.
  }
}

// The base class may refuse the close, and then the table must stay, because the list goes on
// reading it. On an accepted close the list is closed first and its table dropped after.
void TGridObByNach::closeEvent(QCloseEvent* Event) {
  TGridTools::closeEvent(Event);
  if (Event->isAccepted()) {
    SetQueryActive(false);
    DropOborot();
  }
}

// ---- the printed form ----

namespace {

const TAmbFrameTypes kBox = AmbFrLeft | AmbFrRight | AmbFrTop | AmbFrBottom;

QString PageText() {
  TPrinterPreview* p = PreviewPrinter();
  return QStringLiteral("- ") + Num(p ? p->GetPageNumber() : 1) + QStringLiteral(" -");
}

}  // namespace

// Lays out the landscape or portrait bands once and hooks up BeforePrint handlers that fill the
// captions as bands are printed. The caller sets the dates and TotalsFormat and calls SetRows
// before printing, since the handlers read them then.
TPrObByNach::TPrObByNach() {
  Orientation = 1;
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(10);
  QFont bold = font;
  bold.setBold(true);
  bold.setPixelSize(14);
  // The bands are 70 + 250 + 6 * 90 = 860 wide; the header, detail and footer cells are placed
  // from these same widths and so line up.
  const int wShifr = 70, wName = 250, wSum = 90, width = wShifr + wName + 6 * wSum;
  for (TPrintPanel* band : {TitlePP, PageHeaderPP, DetailPP, PageFooterPP, FooterPP}) {
    band->setFont(font);
    band->resize(width, band->height());
  }
  Tit = BandLabel(TitlePP, 0, 0, width, 22, QStringLiteral("Оборотная ведомость за "), 0, taCenter);
  Tit->setFont(bold);
  When = BandLabel(TitlePP, 0, 26, width, 16, QString(), 0, taRightJustify);
  TitlePP->resize(width, 46);
  TitlePP->BeforePrint = [this](TPrintPanel&) { TitlePPBeforePrint(); };

  BandLabel(PageHeaderPP, 0, 0, wShifr, 36, QStringLiteral("Шифр"), kBox, taCenter);
  BandLabel(PageHeaderPP, wShifr, 0, wName, 36, QStringLiteral("Корреспондент"), kBox, taCenter);
  // The labels of the three double columns are stored through pointers to the members, because
  // TitlePPBeforePrint sets their text later. They start at 320, 500 and 680, each above a debit
  // and credit pair.
  TprLabel** heads[3] = {&BegDate, &CurDate, &EndDate};
  for (int i = 0; i < 3; ++i) {
    const int x = wShifr + wName + i * 2 * wSum;
    *heads[i] = BandLabel(PageHeaderPP, x, 0, 2 * wSum, 18, QString(), kBox, taCenter);
    BandLabel(PageHeaderPP, x, 18, wSum, 18, QStringLiteral("Дебет"), kBox, taCenter);
    BandLabel(PageHeaderPP, x + wSum, 18, wSum, 18, QStringLiteral("Кредит"), kBox, taCenter);
  }
  PageHeaderPP->resize(width, 36);

  // The order of insertion is what the handler below relies on: cell 0 is the code, cell 1 the
  // name, cells 2 to 7 the sums.
  FCells.push_back(BandLabel(DetailPP, 0, 0, wShifr, 18, QString(), kBox, taRightJustify));
  FCells.push_back(BandLabel(DetailPP, wShifr, 0, wName, 18, QString(), kBox));
  for (int i = 0; i < 6; ++i) FCells.push_back(BandLabel(DetailPP, wShifr + wName + i * wSum, 0, wSum, 18, QString(), kBox, taRightJustify));
  DetailPP->resize(width, 18);
  DetailPP->BeforePrint = [this](TPrintPanel&) {
    const QString format = TotalsFormat;
    TDataSet* d = DetailQR.get();
    const auto text = [d](const char* Name) {
      TField* f = d->FindField(QLatin1String(Name));
      return f && !f->IsNull() ? f->AsString().trimmed() : QString();
    };
    FCells[0]->SetCaption(text("shifr"));
    FCells[1]->SetCaption(text("name"));
    for (int i = 0; i < 6; ++i) {
      TField* f = d->FindField(QLatin1String(kSums[i]));
      // A NULL sum prints as an empty cell, while a zero is formatted as a number.
      FCells[size_t(i) + 2]->SetCaption(f && !f->IsNull() ? FormatFloat(format, f->AsFloat()) : QString());
    }
  };

  PgNb = BandLabel(PageFooterPP, 0, 0, width, 16, QString(), 0, taCenter);
  PageFooterPP->resize(width, 18);
  PageFooterPP->BeforePrint = [this](TPrintPanel&) { PgNb->SetCaption(PageText()); };

  BandLabel(FooterPP, 0, 0, wShifr + wName, 18, QStringLiteral("Итого:"), kBox);
  for (int i = 0; i < 6; ++i) FTotals[i] = BandLabel(FooterPP, wShifr + wName + i * wSum, 0, wSum, 18, QString(), kBox, taRightJustify);
  FootPgNb = BandLabel(FooterPP, 0, 22, width, 16, QString(), 0, taCenter);
  FooterPP->resize(width, 40);
  FooterPP->BeforePrint = [this](TPrintPanel&) {
    const QString format = TotalsFormat;
    for (int i = 0; i < 6; ++i) FTotals[i]->SetCaption(FormatFloat(format, GetSum(QLatin1String(kSums[i]))));
    FootPgNb->SetCaption(PageText());
  };
  // The footer's GetSum calls ask for these fields, so the list must cover the names in kSums.
  SetSumFields({QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3"), QStringLiteral("s4"), QStringLiteral("s5"), QStringLiteral("s6")});
  DetailQR->SetDatabaseName(CurrentDatabaseName());
  DetailQR->SetParamCheck(false);
}

TPrObByNach::~TPrObByNach() = default;

// Order is a complete clause placed on its own line after the SELECT. The query is closed before
// its text changes.
void TPrObByNach::SetRows(const QString& Table, const QString& Order) {
  DetailQR->Close();
  DetailQR->SQL().Assign({QStringLiteral("SELECT * FROM ") + Table, Order});
}

// Writes the texts that depend on the dates, which the caller sets only after construction.
void TPrObByNach::TitlePPBeforePrint() {
  const bool oneMonth = DateBeg.year() == DateEnd.year() && DateBeg.month() == DateEnd.month();
  QString period = oneMonth ? MonthNameNominative(DateBeg.month()) + QLatin1Char(' ') + Num(DateBeg.year()) + QStringLiteral("г.")
                            : QStringLiteral("период с ") + MonthNameGenitive(DateBeg.month()) + QLatin1Char(' ') + Num(DateBeg.year()) +
                                  QStringLiteral("г. по ") + MonthNameNominative(DateEnd.month()) + QLatin1Char(' ') + Num(DateEnd.year()) + QStringLiteral("г.");
  Tit->SetCaption(QStringLiteral("Оборотная ведомость за ") + period);
  When->SetCaption(QStringLiteral("Отпечатано ") + DateTextLong(TDateTime::Today()));
  const auto two = [](int N) { return QStringLiteral("%1").arg(N, 2, 10, QLatin1Char('0')); };
  BegDate->SetCaption(QStringLiteral("Остаток на 01.") + two(DateBeg.month()) + QLatin1Char('.') + Num(DateBeg.year()) + QStringLiteral("г."));
  CurDate->SetCaption(oneMonth ? QStringLiteral("Обороты за ") + MonthNameNominative(DateBeg.month()) : QStringLiteral("Обороты за период"));
  // The closing balance is dated the first day after the period: an end of 31 December 2024 prints
  // as 01.01.2025, with the month padded to two digits.
  const QDate next = QDate(DateEnd.year(), DateEnd.month(), 1).addMonths(1);
  EndDate->SetCaption(QStringLiteral("Остаток на 01.") + two(next.month()) + QLatin1Char('.') + Num(next.year()) + QStringLiteral("г."));
}
