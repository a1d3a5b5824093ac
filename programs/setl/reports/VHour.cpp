/*
 * Reports charges by kind of guard over a span of months: the dialog collects the period, the
 * basis and a filter, and the result opens in a grid. ReportSql turns these inputs into statements
 * that fill the temporary table tmp_tmplst, BuildQuery puts them into the query as a script, and
 * Groups adds the grouping. PrepareQuery drops the table whether it succeeds or fails, so
 * ShowResult must not count on it. One window is kept and shown again on later calls.
 */
#include "VHour.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "BilPlace.h"
#include "DBFlt.h"
#include "FltLook.h"
#include "Prompter.h"
#include "QGrpEdtForm.h"
#include "QueryUtils.h"
#include "QueryWindow.h"
#include "ReportDialogControls.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

namespace {

// The index is the value By returns. The texts serve both as button captions and as the title's
// words after "Ведомость по", so they must stay in the dative.
const char* const kByText[] = {"кол-ву часов", "кол-ву усл.установок", "суммам за часы и усл.уст."};

// Errors are swallowed because this also runs while PrepareQuery handles another exception, which
// a failed drop must not replace.
void DropTmpLst(const QString& DatabaseName) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName);
  q.SetParamCheck(false);
  try {
    RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS tmp_tmplst")});
  } catch (...) {
  }
}

// Numbers months without gaps across years: December 2023 is 24288 and January 2024 is 24289.
// ReportSql compares it with pyear*12+pmonth, so both formulas must stay alike.
int MonthNo(const QDate& D) { return D.year() * 12 + D.month(); }

}  // namespace

// Compares months only, so two dates in one month pass even if the first is the later day.
bool MonthPeriodValid(const QDate& Begin, const QDate& End) {
  if (MonthNo(End) >= MonthNo(Begin)) return true;
  ShowMessage(QStringLiteral("Конечная дата должна быть больше начальной."));
  return false;
}

TVHour::TVHour(QWidget* Parent) : TFormReport(Parent) {
  setObjectName(QStringLiteral("VHour"));
  setWindowTitle(QStringLiteral("Справка по видам охраны (по требованиям)"));
  BtnOk->setText(QStringLiteral("Составить"));
  BtnCancel->setText(QStringLiteral("Закрыть"));
  Query->SetDatabaseName(CurrentDatabaseName());
  Query->SetParamCheck(false);
  // c, b and l are the aliases ReportSql gives listblc, bill and listnom. The filter's condition
  // goes into that same statement, so they must be renamed together.
  Filter.Create(flt, false, QStringLiteral("c"), QStringLiteral("codetype"), QStringLiteral("b"), QStringLiteral("keycnt"), QStringLiteral("l"),
                QStringLiteral("objcode"), QStringLiteral("objkey"));

  auto* row = new QWidget(this);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  const QDate today = QDate::currentDate();
  DateBeg = ReportDateEdit(row, "DateBeg", QDate(today.year(), today.month(), 1));
  DateEnd = ReportDateEdit(row, "DateEnd", QDate(today.year(), today.month(), today.daysInMonth()));
  h->addWidget(new QLabel(QStringLiteral("С"), row));
  h->addWidget(DateBeg);
  h->addWidget(new QLabel(QStringLiteral("по"), row));
  h->addWidget(DateEnd);
  h->addWidget(new QLabel(QStringLiteral("(В датах учитываются только месяц и год.)"), row));
  h->addStretch(1);
  AddControl(row);
  auto* by = new QGroupBox(QStringLiteral("Составить по:"), this);
  auto* bh = new QHBoxLayout(by);
  for (int i = 0; i < 3; ++i) {
    RbBy[i] = new QRadioButton(QString::fromUtf8(kByText[i]), by);
    RbBy[i]->setObjectName(QStringLiteral("RbBy%1").arg(i));
    bh->addWidget(RbBy[i]);
  }
  RbBy[0]->setChecked(true);
  AddControl(by);

  Groups.BaseTable = QStringLiteral("#tmplst Tmp");
  Groups.IsGo = true;
  // Each entry holds a caption, an expression, a result name and, where needed, a join. The joins
  // use key columns of the temporary table, such as mnscode and agrcode; the owner needs none
  // because ReportSql has already stored corname.
  Groups.GrpFields().LoadFromStrings({QStringLiteral("Вид охраны;mns.name;mnsname;left OUTER JOIN reference mns on mns.code=mnscode"),
                                      QStringLiteral("Договор;agr.agrnum;agrname;left OUTER JOIN AgrHdr agr on agr.agrkey=agrcode"),
                                      QStringLiteral("Собственник;corname;corname"),
                                      QStringLiteral("Объект;obj.name;objname;left OUTER JOIN AgrObj obj on obj.objkey=objcode"),
                                      QStringLiteral("Тариф;trf;trf")});
  // The tariff is grouped as a number.
  if (TQGrouped* trf = Groups.GrpFields().FindByFieldName(QStringLiteral("trf"))) trf->IsString = false;
  Groups.SumFields().LoadFromStrings({QStringLiteral("Кол-во;qnt;qnt"), QStringLiteral("Сумма;lsum;lsum;curr"),
                                      QStringLiteral("Сумма НДС;Tmp.TaxSum;TaxSum;curr"), QStringLiteral("Сумма с НДС;Tmp.AllSum;AllSum;curr"),
                                      QStringLiteral("Сумма оплаты;lpay;lpay;curr")});
  Groups.SetReportId(QStringLiteral("VedHour"));
  Groups.CanAutoRead = true;
  GroupEditor()->SetGroups(&Groups);
  GroupEditor()->show();
}

int TVHour::By() const {
  for (int i = 0; i < 3; ++i)
    if (RbBy[i]->isChecked()) return i;
  return 0;
}

QStringList TVHour::ReportSql() {
  // These are joined with AND into the INSERT. The keycnt condition is always added, so WHERE is
  // never left empty, and it also drops lines with no bill despite the outer join.
  QStringList where;
  // Hours or installations: the lines of the contracts' nomenclature code for them.
  if (By() < 2) {
    TAmbQuery q;
    q.SetDatabaseName(Query->DatabaseName());
    q.SetParamCheck(false);
    RunQueryLines(&q, true, {QStringLiteral("SELECT CASE ") + QString::number(By()) + QStringLiteral(" WHEN 0 THEN timecode ELSE plncode END FROM AgrMainPars")});
    // With no parameter row the code is 0, and then no condition on codenom is added.
    const int code = q.IsEmpty() ? 0 : q.Fields(0)->AsInteger();
    q.Close();
    if (code != 0) where << QStringLiteral("l.codenom=") + SqlIntLiteral(code);
  }
  where << QStringLiteral("COALESCE(b.keycnt,0)<>0");
  const QString places = NonFinePlaceIds();
  // An empty list is skipped because IN () is not valid SQL.
  if (!places.isEmpty()) where << QStringLiteral("b.place IN (") + places + QLatin1Char(')');
  where << QStringLiteral("((b.pyear*12+b.pmonth) BETWEEN ") + QString::number(MonthNo(DateBeg->date())) + QStringLiteral(" AND ") +
               QString::number(MonthNo(DateEnd->date())) + QLatin1Char(')');
  const QString filter = flt->GetSqlWhere().trimmed();
  if (!filter.isEmpty()) where << filter;
  // The order matters, as later statements read columns filled by earlier ones. Payment is shared
  // by weight: a line of 300 in a bill of 1000 with 500 paid gets 150, and a zero or NULL bill sum
  // gives 0. Tax is spread over all lines of the keyblc, selected or not: with HdrSum 1000 and
  // HdrTaxSum 200, a line of 250 gets 50 and its AllSum is 300. Where HdrSum is zero or NULL,
  // TaxSum stays NULL and AllSum counts it as 0.
  return {QStringLiteral("DROP TABLE IF EXISTS tmp_tmplst"),
          QStringLiteral("CREATE TEMP TABLE tmp_tmplst(agrcode INTEGER NULL, objcode INTEGER NULL, KeyBlc INTEGER NULL, mnscode INTEGER NULL,"
                         " qnt NUMERIC(28,2) NULL, trf NUMERIC(19,4) NULL, lsum NUMERIC(19,4) NULL, HdrSum NUMERIC(19,4) NULL,"
                         " HdrTaxSum NUMERIC(19,4) NULL, TaxSum NUMERIC(19,4) NULL, AllSum NUMERIC(19,4) NULL, corname VARCHAR(70) NULL,"
                         " lpay NUMERIC(19,4) NULL)"),
          QStringLiteral("INSERT INTO tmp_tmplst(agrcode,objcode,KeyBlc,mnscode,qnt,trf,lsum,lpay) SELECT b.keycnt,l.objcode,l.keyblc,c.codetype,") +
              QStringLiteral("l.quantity,l.cost,l.sumall,CASE COALESCE(b.sumprc,0) WHEN 0 THEN 0 ELSE l.sumall*b.sumpay/b.sumprc END") +
              QStringLiteral(" FROM listnom l LEFT OUTER JOIN listblc c ON c.keyblc=l.keyblc LEFT OUTER JOIN bill b ON b.keybill=l.keybill WHERE ") +
              where.join(QStringLiteral(" AND ")),
          QStringLiteral("UPDATE tmp_tmplst t SET corname=(SELECT left(cor.name,70) FROM AgrHdr agr LEFT OUTER JOIN allref cor") +
              QStringLiteral(" ON cor.codespr=agr.corspr AND cor.code=agr.corcode WHERE agr.agrkey=t.agrcode)"),
          QStringLiteral("UPDATE tmp_tmplst t SET HdrSum=(SELECT SUM(n.SumAll) FROM listnom n WHERE n.keyblc=t.KeyBlc),") +
              QStringLiteral(" HdrTaxSum=(SELECT SUM(x.sumall) FROM ListTax x WHERE x.keyblc=t.KeyBlc)"),
          QStringLiteral("UPDATE tmp_tmplst SET TaxSum=HdrTaxSum*lsum/HdrSum WHERE COALESCE(HdrSum,0)<>0"),
          QStringLiteral("UPDATE tmp_tmplst SET AllSum=COALESCE(lsum,0)+COALESCE(TaxSum,0)")};
}

QString TVHour::ReportTitle() {
  QString title = QStringLiteral("Ведомость по ") + QString::fromUtf8(kByText[By()]) + QStringLiteral(" за период с ") +
                  DateBeg->date().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" по ") + DateEnd->date().toString(QStringLiteral("dd.MM.yyyy")) +
                  QLatin1Char('.');
  if (flt->IsActive()) title += QStringLiteral("\rФильтр: ") + flt->GetCaptionText();
  return title;
}

bool TVHour::ValidateRecord() {
  if (!MonthPeriodValid(DateBeg->date(), DateEnd->date())) return false;
  return TFormReport::ValidateRecord();
}

void TVHour::BuildQuery() {
  QStringList script;
  // Each statement is followed by a GO line, and the script is put into the query before Groups
  // works on it.
  for (const QString& s : ReportSql()) script << s << QStringLiteral("GO");
  Query->SQL().Assign(script);
  Groups.BuildQuery(*Query);
}

void TVHour::PrepareQuery() {
  try {
    TFormReport::PrepareQuery();
  } catch (...) {
    DropTmpLst(Query->DatabaseName());
    throw;
  }
  DropTmpLst(Query->DatabaseName());
}

void TVHour::ShowResult() { ShowQueryGrid(Query.get(), ReportTitle()); }

void TVHour::GetCaptionText(QString& Text) { Text = QStringLiteral("Справка по видам охраны (по требованиям)"); }

// The QPointer turns null when the window is destroyed, and a new one is made then. Otherwise the
// same window is shown again and Owner is ignored.
void ShowVHour(QWidget* Owner) {
  static QPointer<TVHour> window;
  if (!window) {
    window = new TVHour(Owner);
    window->setWindowFlag(Qt::Window, true);
    window->SetModeAndRecord(actView, nullptr);
  }
  window->ShowModal();
}
