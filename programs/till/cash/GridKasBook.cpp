/*
 * Builds the cashier's report: a list of cash orders joined with their entries for a period, a
 * totals panel below it, the filter dialog and the printed forms. PrepareQuery first reads the
 * counts and sums into Totals, then opens the list, whose SQL BuildQuery composes, and last fills
 * the panel. The list and the period's sums both take their rows from RowsFromSql, so they cover
 * the same rows. The filter dialog hands the period back to the grid but keeps its other choices
 * in program-wide variables. Print takes its figures from Totals and does nothing unless the list
 * is open.
 */
#include "GridKasBook.h"

#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "DateUtils.h"
#include "DisplayFormats.h"
#include "InputValidation.h"
#include "KasFlt.h"
#include "KasSection.h"
#include "Prompter.h"
#include "PrKassRepForm.h"
#include "PrintPanel.h"
#include "Firm.h"
#include "DateTexts.h"
#include "MoneyWords.h"
#include "ReportConfig.h"
#include "FldRec.h"
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include "SqlUtils.h"
#include "StrUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace {

QString Money(Currency V) { return MoneyTotalText(V); }

// An SQL SUM over no rows is NULL, so a pair without movements arrives here as NULL and becomes a
// zero amount.
Currency CurrOf(TAmbQuery* Q, int Index) { return Q->Fields(Index)->IsNull() ? Currency() : Q->Fields(Index)->AsCurrency(); }

// Name may be null, for fixed captions that need no object name; the parent widget owns the label.
QLabel* NewLabel(QWidget* Parent, const char* Name, const QString& Text = QString()) {
  auto* l = new QLabel(Text, Parent);
  if (Name) l->setObjectName(QLatin1String(Name));
  return l;
}

}  // namespace

// ==== the totals panel ====

TKasTotalsPanel::TKasTotalsPanel(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("PTotals"));
  Layout = new QGridLayout(this);
  Layout->setContentsMargins(6, 4, 6, 4);
  const auto amount = [this](const char* Name) {
    QLabel* l = NewLabel(this, Name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    return l;
  };
  LBegTitle = NewLabel(this, "LBegTitle", QStringLiteral("Остаток на начало периода"));
  LSumTitle = NewLabel(this, "LSumTitle", QStringLiteral("Итого за период"));
  LEndTitle = NewLabel(this, "LEndTitle", QStringLiteral("Остаток на конец периода"));
  LBegBud = amount("LBegBud");
  LPriBud = amount("LPriBud");
  LRasBud = amount("LRasBud");
  LEndBud = amount("LEndBud");
  LBegNo = amount("LBegNo");
  LPriNo = amount("LPriNo");
  LRasNo = amount("LRasNo");
  LEndNo = amount("LEndNo");
  LEndAll = amount("LEndAll");
  LInCount = amount("LInCount");
  LOutCount = amount("LOutCount");
  LAllCount = amount("LAllCount");
  // Row 0 holds the headings and column 0 the names of the two pairs. Columns 1 to 4 run opening,
  // receipts, expenses, closing; "Итого за период" spans columns 2 and 3, with its two
  // sub-headings in row 1. The order counts stand apart in columns 6 and 7.
  Layout->addWidget(LBegTitle, 0, 1);
  Layout->addWidget(LSumTitle, 0, 2, 1, 2);
  Layout->addWidget(LEndTitle, 0, 4);
  Layout->addWidget(NewLabel(this, nullptr, QStringLiteral("Приход")), 1, 2);
  Layout->addWidget(NewLabel(this, nullptr, QStringLiteral("Расход")), 1, 3);
  Layout->addWidget(NewLabel(this, nullptr, QStringLiteral("По бюджету")), 2, 0);
  Layout->addWidget(NewLabel(this, nullptr, QStringLiteral("По внебюджетным средствам")), 3, 0);
  Layout->addWidget(LBegBud, 2, 1);
  Layout->addWidget(LPriBud, 2, 2);
  Layout->addWidget(LRasBud, 2, 3);
  Layout->addWidget(LEndBud, 2, 4);
  Layout->addWidget(LBegNo, 3, 1);
  Layout->addWidget(LPriNo, 3, 2);
  Layout->addWidget(LRasNo, 3, 3);
  Layout->addWidget(LEndNo, 3, 4);
  Layout->addWidget(NewLabel(this, nullptr, QStringLiteral("Общий остаток на конец периода")), 4, 0, 1, 4, Qt::AlignRight);
  Layout->addWidget(LEndAll, 4, 4);
  Layout->addWidget(NewLabel(this, nullptr, QStringLiteral("Приходных")), 1, 6);
  Layout->addWidget(LInCount, 1, 7);
  Layout->addWidget(NewLabel(this, nullptr, QStringLiteral("Расходных")), 2, 6);
  Layout->addWidget(LOutCount, 2, 7);
  Layout->addWidget(NewLabel(this, nullptr, QStringLiteral("Всего")), 3, 6);
  Layout->addWidget(LAllCount, 3, 7);
  // The empty column 5 takes the spare width, which keeps the counts at the right edge and the
  // amounts together.
  Layout->setColumnStretch(5, 1);
}

// Closing balances are not stored but worked out from the other figures: an opening of 100,
// receipts of 50 and expenses of 30 show 120. The last figure adds the closings of both pairs.
void TKasTotalsPanel::Show(const TKasTotals& T) {
  LInCount->setText(QString::number(T.InCount));
  LOutCount->setText(QString::number(T.OutCount));
  LAllCount->setText(QString::number(T.InCount + T.OutCount));
  LBegBud->setText(Money(T.BegBud));
  LPriBud->setText(Money(T.PriBud));
  LRasBud->setText(Money(T.RasBud));
  LEndBud->setText(Money(T.EndBud()));
  LBegNo->setText(Money(T.BegNo));
  LPriNo->setText(Money(T.PriNo));
  LRasNo->setText(Money(T.RasNo));
  LEndNo->setText(Money(T.EndNo()));
  LEndAll->setText(Money(T.EndBud() + T.EndNo()));
}

// ==== the cashier's report ====

TGridKasBook::TGridKasBook(QWidget* Parent) : TGridTools(Parent), QTmp(std::make_unique<TAmbQuery>()) {
  setObjectName(QStringLiteral("GridKasBook"));
  DesignCaption = QStringLiteral("Отчет кассира");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(kasrep::CashDatabaseName());
  // The helper query works on the same database as the list, since the totals must be read from
  // the same orders.
  QTmp->SetDatabaseName(qSelect->DatabaseName());
  // Until the filter is used the period is the current day, which Print treats as a one-day
  // report.
  DateBeg = DateEnd = TDateTime::Today();
  SetStoreColumns(true);
  SetActions(MakeActionSet({actFilter, actSort}));
  DefaultOrder = QStringLiteral("DateReg,FlgDir,NumDoc,KorrName");

  auto* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("PBottom"));
  auto* h = new QHBoxLayout(bottom);
  h->setContentsMargins(0, 0, 0, 0);
  PTotals = new TKasTotalsPanel(bottom);
  h->addWidget(PTotals, 1);
  auto* page = new QWidget(bottom);
  auto* v = new QVBoxLayout(page);
  v->addWidget(NewLabel(page, "LPageNo", QStringLiteral("Лист")));
  EPageNo = new QLineEdit(page);
  EPageNo->setObjectName(QStringLiteral("EPageNo"));
  EPageNo->setFixedWidth(60);
  v->addWidget(EPageNo);
  v->addStretch(1);
  h->addWidget(page);
  layout()->addWidget(bottom);
  // Totals is still all zeros here, so the panel shows zero amounts until PrepareQuery has run.
  PTotals->Show(Totals);

  KasBookConfig();
  NKasBook = RepCfgList().CreateMenuItem(
      this, QStringLiteral("KasBook"),
      [this](QObject* Sender) {
        // The kind of the chosen menu item goes straight to Print: 1, 2 or 6. The cast is
        // unchecked, so this handler may serve TRepMenuItem senders only.
        const int kind = static_cast<TRepMenuItem*>(Sender)->Kind;
        RunCommand([this, kind] { Print(kind); });
      },
      {1, 2, 6});
  NKasBook->setObjectName(QStringLiteral("NKasBook"));
  // insertAction with a null position appends, so an empty menu needs no separate branch;
  // otherwise the report becomes the first item.
  QAction* first = nPrints->actions().isEmpty() ? nullptr : nPrints->actions().first();
  nPrints->insertAction(first, NKasBook);
  BtnPrintRep = new QAction(QStringLiteral("Печать"), this);
  BtnPrintRep->setObjectName(QStringLiteral("BtnPrintRep"));
  BtnPrintRep->setToolTip(QStringLiteral("Печать отчета"));
  // The toolbar button passes 2, so it opens the preview; printing without one goes through the
  // menu.
  connect(BtnPrintRep, &QAction::triggered, this, [this] { RunCommand([this] { Print(2); }); });
  ButtonBar->insertAction(ButtonBar->actions().isEmpty() ? nullptr : ButtonBar->actions().first(), BtnPrintRep);
  resize(900, 560);
}

namespace {

// "/Surname I. O./" of an employee of the cash settings; empty without one.
QString Signature(TAmbQuery* Q, const char* Setting) {
  // A failure to get the cash section is swallowed and leaves the pointer null. The code then
  // reads as 0 and the signature line stays empty, so the report can still be printed.
  TKasSection* kas = nullptr;
  try {
    kas = KasSection();
  } catch (const std::exception&) {
  }
  const int code = kas ? kas->SettingInt(QLatin1String(Setting)) : 0;
  if (code == 0) return {};
  const QString name = kasrep::Scalar(Q, {QStringLiteral("SELECT trim(COALESCE(family,'')||' '||COALESCE(Name,'')||' '||COALESCE(Patronymic,''))"
                                                         " FROM Employee WHERE KeyEmp=") + SqlIntLiteral(code)});
  return name.isEmpty() ? QString() : QLatin1Char('/') + ShortenPersonName(name) + QLatin1Char('/');
}

}  // namespace

// Fills one form with captions, names and totals, then runs it once for each report ticked in the
// dialog. The amounts come from Totals as PrepareQuery left them and are not queried again, so
// they agree with the panel.
void TGridKasBook::Print(int Kind) {
  TRepCfgKasBook* cfg = KasBookConfig();
  // The configuration needs no rows, so it is handled before the check for an open list.
  if (Kind == 6) {
    cfg->Setup();
    return;
  }
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active()) return;
  // Equal ends mean a one-day report, which changes the balance captions and the wording of the
  // period below.
  const bool day = DateBeg == DateEnd;
  TPrKassRepForm form(this);
  TPrintDopParam dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  form.LVarList->SetCaption(dialog.EList->text().trimmed());
  // QTmp is free for these small lookups because ReadTotals closes it once the totals are copied.
  form.LFirmName->SetCaption(kasrep::Scalar(QTmp.get(), {QStringLiteral("SELECT Name FROM Firm WHERE Code=") + SqlIntLiteral(CurrentFirmCode())}).trimmed());
  // For a longer period the form keeps the captions it was created with.
  if (day) {
    form.LBegTitle->SetCaption(QStringLiteral("Остаток на начало дня"));
    form.LSumTitle->SetCaption(QStringLiteral("Итого за день"));
    form.LEndTitle->SetCaption(QStringLiteral("Остаток на конец дня"));
    form.LEndAllTitle->SetCaption(QStringLiteral("Общий остаток денежных средств в кассе на конец дня"));
  }
  bool ok = false;
  // Text that is not a whole number, an empty field included, leaves ok false, and the page
  // counter below then gets 0.
  const int firstPage = EPageNo->text().trimmed().toInt(&ok);
  const QString when = day ? DateTextQuotedOrBlank(QString(), DateBeg) : QStringLiteral("период ") + PeriodText(false, DateBeg, DateEnd);
  QString title = QStringLiteral("Касса за ") + when;
  if (CurrentBudCode() != 0) title += QStringLiteral(" (") + CurrentBudName().trimmed() + QLatin1Char(')');
  form.LTitle->SetCaption(title);
  form.SheetLine = QStringLiteral("Количество листов кассовой книги за ") + when;
  form.LFondStat->SetCaption(KasFltFondStat >= 1 ? QStringLiteral("ФОНДОВЫЙ") : QString());
  form.LFondStat->setVisible(KasFltFondStat >= 1);
  form.LKasName->SetCaption(Signature(QTmp.get(), "CodeKas"));
  form.LGlbName->SetCaption(Signature(QTmp.get(), "CodeGlb"));
  // The counts are written in words, in the masculine form, with "Ноль" passed as the word for
  // zero.
  form.LInCount->SetCaption(NumberInWords(GenderMasculine, QStringLiteral("Ноль"), Currency::FromInt(Totals.InCount)));
  form.LOutCount->SetCaption(NumberInWords(GenderMasculine, QStringLiteral("Ноль"), Currency::FromInt(Totals.OutCount)));
  form.LBegBud->SetCaption(Money(Totals.BegBud));
  form.LBegNo->SetCaption(Money(Totals.BegNo));
  form.LPriBud->SetCaption(Money(Totals.PriBud));
  form.LRasBud->SetCaption(Money(Totals.RasBud));
  form.LPriNo->SetCaption(Money(Totals.PriNo));
  form.LRasNo->SetCaption(Money(Totals.RasNo));
  form.LEndBud->SetCaption(Money(Totals.EndBud()));
  form.LEndNo->SetCaption(Money(Totals.EndNo()));
  form.LEndAll->SetCaption(Money(Totals.EndBud() + Totals.EndNo()));
  form.DetailPP->SetQuery(ds);
  // Printing moves the cursor of the very data set the grid shows, so the current row is
  // remembered here to be put back afterwards.
  const int row = ds->RecNo();
  const bool preview = Kind == 2;
  // One form serves both reports, so whatever the previous run changed has to be set again: the
  // caption, the page counter, the first-header mark and the position of the data set. Without
  // First the second report would start where the first one stopped.
  const auto once = [&](const QString& Caption, int Counter) {
    form.LRepCaption->SetCaption(Caption);
    form.PageCounter = Counter;
    form.FirstHeader = true;
    ds->First();
    cfg->PrintReport(TPrTitleFormClass(), 1, preview, true, &form);
  };
  // The row is put back in a destructor, so it is restored on a normal return and also when
  // printing throws. A data set closed meanwhile, or one that had no current row, is left alone.
  struct TRestore {
    TDataSet* Ds;
    int Row;
    ~TRestore() {
      if (Ds->Active() && Row > 0) Ds->SetRecNo(Row);
    }
  } restore{ds, row};
  const bool sheet = dialog.EPrintList->isChecked(), report = dialog.EPrintRep->isChecked();
  if (sheet) once(QStringLiteral("Вкладной лист кассовой книги"), ok ? firstPage : 0);
  // The entered page number goes to whichever report is printed first. With 12 entered and both
  // ticked, the sheet gets 12 and the report 0; with the report alone ticked, it gets 12 itself.
  if (report) once(QStringLiteral("Отчет кассира"), sheet ? 0 : (ok ? firstPage : 0));
}

// Defined here and not in the header, because the header only declares TAmbQuery and unique_ptr
// needs the complete type to delete it.
TGridKasBook::~TGridKasBook() = default;


// The budget's name is added only for a standalone window with a budget chosen (code other than
// 0).
void TGridKasBook::UpdateCaption() {
  QString t = QStringLiteral("Отчет кассира ") + PeriodText(false, DateBeg, DateEnd);
  if (IsStandalone() && CurrentBudCode() != 0) t += QStringLiteral(" (") + CurrentBudName().trimmed() + QLatin1Char(')');
  setWindowTitle(t);
}

// The two dates are passed by reference and change only when the dialog is accepted; a cancelled
// dialog leaves the period as it was and returns false.
bool TGridKasBook::EditFilter() {
  TFormFltKasBook f(this);
  return f.Run(DateBeg, DateEnd);
}

// Each item reads "heading;field;width". The field names must match the aliases selected in
// BuildQuery.
void TGridKasBook::GetColumns(QStringList& List) {
  List << QStringLiteral("Номер;numdoc;8") << QStringLiteral("Дата;datereg;10") << QStringLiteral("Корреспондент;KorrName;30")
       << QStringLiteral("Дебет;deb;8") << QStringLiteral("Кредит;cre;8") << QStringLiteral("Приход (бюд);PriBud;14")
       << QStringLiteral("Расход (бюд);RasBud;14") << QStringLiteral("Приход;PriNo;14") << QStringLiteral("Расход;RasNo;14")
       << QStringLiteral("Для ЦОУ;RegCode;14");
}

void TGridKasBook::GetDefaultSortFields(QStringList& List) {
  TGridTools::GetDefaultSortFields(List);
  // The direction is not a column of the list, so it has to be offered for sorting explicitly;
  // BuildQuery selects FlgDir for this.
  AddColumn(List, QStringLiteral("Направление"), QStringLiteral("FlgDir"));
}

// A sort by "NumDoc" becomes "NumDoc,Code,KeyProv", and an empty one "Code,KeyProv". BuildQuery
// reads this text back to choose its partition, so Code has to stay ahead of KeyProv.
void TGridKasBook::GetOrderBy(QString& Text) {
  TGridTools::GetOrderBy(Text);
  // The rows of one order stay together and in entry order whatever the user sorts by.
  Text += Text.trimmed().isEmpty() ? QStringLiteral("Code,KeyProv") : QStringLiteral(",Code,KeyProv");
}

namespace {

// The row's amount: the entry's, or the order's own for an order without entries.
const QString kRowAmount = QStringLiteral("CASE COALESCE(Prv.KeyProv,0) WHEN 0 THEN COALESCE(k.SumDoc,0) ELSE COALESCE(Prv.SumPrv,0) END");
// An order with no source counts as extra-budgetary. COALESCE keeps the test from being NULL, so
// its negation is the exact complement and a row belongs to one pair or the other.
const QString kBudgetRow = QStringLiteral("COALESCE(k.SrcFin,0)=1");

}  // namespace

// The left join keeps orders that have no entries. For the same reason the Table_id test belongs
// to the join: in the WHERE it would drop those orders, whose joined columns are all NULL. Both
// ends of the period are included. The list and ReadTotals share this text, so a condition added
// here changes both.
QString TGridKasBook::RowsFromSql() const {
  return QStringLiteral(" FROM KASSORDER k LEFT OUTER JOIN BUHPROV Prv ON Prv.Doc_id=k.Code AND Prv.Table_id='korder'") +
         QStringLiteral(" WHERE k.DateReg>=") + SqlDateLiteral(DateBeg) + QStringLiteral(" AND k.DateReg<=") + SqlDateLiteral(DateEnd) +
         KasOrdCondition(QStringLiteral("k"), true);
}

QString TGridKasBook::RowsSql() const {
  // Budget rows fill the first pair, the others the second (whose first pair reads 0).
  const auto pair = [&](const char* Dir, bool Budget) {
    // Dir is the comparison put before 0: "=" picks receipts, "<>" expenses. A budget receipt of
    // 100 gives PriBud 100 and NULL in the other three columns. An extra-budgetary expense of 100
    // gives 0 in PriBud and RasBud, NULL in PriNo and 100 in RasNo. A NULL FlgDir meets neither
    // comparison, so the row shows no amount in its own pair.
    return QStringLiteral("CASE WHEN ") + (Budget ? kBudgetRow : QStringLiteral("NOT ") + kBudgetRow) + QStringLiteral(" THEN CASE WHEN k.FlgDir") +
           QLatin1String(Dir) + QStringLiteral("0 THEN ") + kRowAmount + QStringLiteral(" END ELSE ") +
           (Budget ? QStringLiteral("0") : QStringLiteral("NULL")) + QStringLiteral(" END");
  };
  // The size is cut out of the type's text: mid(8) skips "VARCHAR(" and chopped(1) drops the
  // bracket, so "VARCHAR(60)" would give 60. The type text must keep that form, or the number
  // reads as 0 and the name comes out empty.
  const int korrSize = kasrep::KorrNameType().mid(8).chopped(1).toInt();
  // The name and the representative are joined by a space after trimming, then cut to the size of
  // the name column. BuildQuery wraps this select, so renaming an alias means changing it there
  // too.
  return QStringLiteral("SELECT k.FlgDir,Prv.KeyProv,k.Code,k.NumDoc,k.DateReg,") +
         QStringLiteral("left(rtrim(COALESCE(k.KorrName,''))||' '||ltrim(COALESCE(k.KorrRep,'')),") + QString::number(korrSize) +
         QStringLiteral(") KorrName,Prv.Deb,Prv.Cre,k.RegCode,") + pair("=", true) + QStringLiteral(" PriBud,") + pair("<>", true) +
         QStringLiteral(" RasBud,") + pair("=", false) + QStringLiteral(" PriNo,") + pair("<>", false) + QStringLiteral(" RasNo") + RowsFromSql();
}

void TGridKasBook::ReadTotals(TAmbQuery* Q) {
  // Cleared before the query, so a failure leaves zeros and not the figures of the previous
  // period.
  Totals = TKasTotals();
  const QString beg = SqlDateLiteral(DateBeg);
  // The fund condition is added only where the balance table has the column; naming a missing
  // column would make the whole statement fail.
  const QString fond = kasrep::KassOstHasFondStat() ? QStringLiteral(" AND COALESCE(FondStat,0)=") + SqlIntLiteral(KasFltFondStat) : QString();
  // The four sums of rows given as their direction I (a receipt), their budget mark B and their
  // rounded amount A, under the names of the receipt and expense of each pair.
  const auto pairSums = [](const char* PriBud, const char* RasBud, const char* PriNo, const char* RasNo) {
    return QStringLiteral("SUM(A) FILTER (WHERE I AND B) %1,SUM(A) FILTER (WHERE NOT I AND B) %2,SUM(A) FILTER (WHERE I AND NOT B) %3,"
                          "SUM(A) FILTER (WHERE NOT I AND NOT B) %4")
        .arg(QLatin1String(PriBud), QLatin1String(RasBud), QLatin1String(PriNo), QLatin1String(RasNo));
  };
  // In one statement: the orders counted on the orders themselves, the period's totals summed
  // row by row over the list's rows, and the opening from the last balance on or before the
  // period's first day (each key's balances summed first, then rounded) moved on by the orders
  // from that day up to the period.
  Q->Close();
  // Every joined part is an aggregate without GROUP BY, so the statement returns exactly one row
  // even when there are no orders or balances. The last two parts are LATERAL because they use
  // d.D0. With no earlier balance D0 is NULL: no balance row matches it, and the movement is then
  // summed from '-infinity', that is, over all orders before the period.
  RunQueryLines(
      Q, true,
      {QStringLiteral("SELECT c.InCount,c.OutCount,t.PriBud,t.RasBud,t.PriNo,t.RasNo,o.BegBud,o.BegNo,m.InBud,m.OutBud,m.InNo,m.OutNo FROM"),
       QStringLiteral("(SELECT COUNT(*) FILTER (WHERE COALESCE(k.FlgDir,0)=0) InCount,COUNT(*) FILTER (WHERE COALESCE(k.FlgDir,0)<>0) OutCount"),
       QStringLiteral("FROM KASSORDER k WHERE k.DateReg>=") + beg + QStringLiteral(" AND k.DateReg<=") + SqlDateLiteral(DateEnd) +
           KasOrdCondition(QStringLiteral("k"), true) + QStringLiteral(") c,"),
       // A list row outside its pair reads 0 or nothing there, and one without a direction is in
       // neither of its columns.
       QStringLiteral("(SELECT ") + pairSums("PriBud", "RasBud", "PriNo", "RasNo") + QStringLiteral(" FROM (SELECT k.FlgDir=0 I,") + kBudgetRow +
           QStringLiteral(" B,ROUND(") + kRowAmount + QStringLiteral(",2) A") + RowsFromSql() + QStringLiteral(") x) t,"),
       QStringLiteral("(SELECT MAX(DateReg) D0 FROM KassOst WHERE DateReg<=") + beg + KasCouCondition(QStringLiteral("COALESCE(RegCode,0)")) + fond +
           QStringLiteral(") d,"),
       QStringLiteral("LATERAL (SELECT SUM(s.SumOst) FILTER (WHERE s.Bud=1) BegBud,SUM(s.SumOst) FILTER (WHERE s.Bud=0) BegNo FROM"),
       QStringLiteral("(SELECT CASE COALESCE(SrcFin,0) WHEN 1 THEN 1 ELSE 0 END Bud,ROUND(SUM(SumOst),2) SumOst FROM KassOst WHERE DateReg=d.D0") +
           KasOrdCondition(QString(), false) + fond + QStringLiteral(" GROUP BY BudCode,SrcFin,Place,RegCode) s) o,"),
       QStringLiteral("LATERAL (SELECT ") + pairSums("InBud", "OutBud", "InNo", "OutNo") + QStringLiteral(" FROM (SELECT COALESCE(k.FlgDir,0)=0 I,") +
           kBudgetRow + QStringLiteral(" B,ROUND(k.SumDoc,2) A"),
       QStringLiteral("FROM KASSORDER k WHERE k.DateReg<") + beg + QStringLiteral(" AND k.DateReg>=COALESCE(d.D0,'-infinity'::timestamp)") +
           KasOrdCondition(QStringLiteral("k"), true) + QStringLiteral(") y) m")});
  // Fields are read by position, so the indexes here must follow the order of the outer select
  // list.
  Totals.InCount = Q->Fields(0)->AsInteger();
  Totals.OutCount = Q->Fields(1)->AsInteger();
  Totals.PriBud = CurrOf(Q, 2);
  Totals.RasBud = CurrOf(Q, 3);
  Totals.PriNo = CurrOf(Q, 4);
  Totals.RasNo = CurrOf(Q, 5);
  // The found balance is taken as it stood before the orders of its own day. With 1000 on the 1st,
  // a period from the 5th, and receipts of 200 and expenses of 50 from the 1st to the 4th, the
  // opening is 1000 + 200 - 50 = 1150. When the balance is dated on the first day of the period,
  // nothing lies between and it is used as it is.
  Totals.BegBud = CurrOf(Q, 6) + CurrOf(Q, 8) - CurrOf(Q, 9);
  Totals.BegNo = CurrOf(Q, 7) + CurrOf(Q, 10) - CurrOf(Q, 11);
  Q->Close();
}

// The panel is filled last, so if either query throws, it keeps showing what it had.
void TGridKasBook::PrepareQuery() {
  ReadTotals(QTmp.get());
  PrepareAndOpenQuery();
  PTotals->Show(Totals);
}

// Replaces the SQL of qSelect with RowsSql wrapped in an outer select, which adds the smallest
// entry key of each order and the correspondent account.
void TGridKasBook::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  // The smallest entry of each order marks its first row. Over order-level sort columns the
  // partition is the order's own prefix of the sort and its running minimum in entry order is
  // the order's minimum, so one sort serves both. No figure over all rows rides on the list, so
  // its first screen comes without a pass over the whole period.
  QString sort;
  // This is the sort with Code and KeyProv already appended, the same text that decides the order
  // of the rows.
  GetOrderBy(sort);
  QStringList prefix;
  static const QStringList orderLevel{QStringLiteral("datereg"), QStringLiteral("flgdir"), QStringLiteral("numdoc"), QStringLiteral("korrname"),
                                      QStringLiteral("regcode"), QStringLiteral("code")};
  // Takes the leading sort columns that have one value per order and stops at the first that has
  // not; a direction word after the name is dropped. "DateReg,FlgDir,NumDoc,KorrName,Code,KeyProv"
  // gives datereg, flgdir, numdoc, korrname, code. "Deb,Code,KeyProv" stops at once and gives
  // nothing.
  for (const QString& part : sort.split(QLatin1Char(','))) {
    const QString col = part.trimmed().section(QLatin1Char(' '), 0, 0).toLower();
    if (col == QLatin1String("keyprov") || !orderLevel.contains(col)) break;
    prefix << col;
  }
  // Without the code, different orders with equal values would fall into one partition, and only
  // one of them would show its number and date. In that case the partition is the code alone,
  // which still groups correctly but needs a sort of its own.
  if (!prefix.contains(QLatin1String("code"))) prefix = QStringList{QStringLiteral("code")};
  // The correspondent account is the side opposite the cash desk: credit for a receipt, debit for
  // an expense. The test looks at the amounts and not at the direction, so a receipt of zero also
  // takes the debit account.
  qSelect->SQL().Assign({QStringLiteral("SELECT FlgDir,KeyProv,MIN(KeyProv) OVER (PARTITION BY ") + prefix.join(QLatin1Char(',')) +
                             QStringLiteral(" ORDER BY KeyProv) MinKeyProv,Code,NumDoc,DateReg,KorrName,Deb,Cre,PriBud,RasBud,PriNo,RasNo,RegCode,"),
                         QStringLiteral("CASE WHEN COALESCE(PriBud,0)=0 AND COALESCE(PriNo,0)=0 THEN Deb ELSE Cre END KorrSch"),
                         QStringLiteral("FROM (") + RowsSql() + QStringLiteral(") r"), order});
}

void TGridKasBook::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  QString money;
  GetMoneyFormat(money);
  // FindField may return null, so a field absent from the data set is simply passed over.
  for (const char* name : {"PriBud", "RasBud", "PriNo", "RasNo"})
    if (TField* f = DataSet->FindField(QLatin1String(name))) f->SetDisplayFormat(money);
  // Number, date and correspondent stand on the first row of an order only.
  for (const char* name : {"NumDoc", "DateReg", "KorrName"})
    if (TField* f = DataSet->FindField(QLatin1String(name)))
      f->OnGetText = [DataSet](TField& F, QString& Text, bool) {
        TField* key = DataSet->FindField(QStringLiteral("KeyProv"));
        TField* minKey = DataSet->FindField(QStringLiteral("MinKeyProv"));
        // Entries 11 and 12 of one order both carry MinKeyProv 11, so row 11 shows the texts and
        // row 12 stays blank. An order without entries has NULL in both fields, which compare
        // equal as 0, so its single row counts as first. If either key field is missing, every row
        // is shown in full.
        const bool first = !key || !minKey || (key->IsNull() ? 0 : key->AsInteger()) == (minKey->IsNull() ? 0 : minKey->AsInteger());
        // Only the displayed text is emptied; the field keeps its value, so sorting and other
        // readers of the data are unaffected.
        if (!first || F.IsNull()) Text.clear();
        else if (F.FieldName().compare(QLatin1String("DateReg"), Qt::CaseInsensitive) == 0) Text = DateToStrDmy(F.AsDateTime());
        else Text = F.AsString().trimmed();
      };
  // Accounts pass through the full account text for display, and a NULL, as on an order without
  // entries, shows as blank.
  for (const char* name : {"Deb", "Cre", "KorrSch"})
    if (TField* f = DataSet->FindField(QLatin1String(name)))
      f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : FullAccountText(QString(), F.AsString().trimmed(), QString()); };
  if (TField* f = DataSet->FindField(QStringLiteral("RegCode")))
    ShowCouNumberText(f);
}

// The period may have changed with the filter, so the caption is renewed after each reopen.
void TGridKasBook::AfterReopen() {
  TGridTools::AfterReopen();
  UpdateCaption();
}

// ==== the filter ====

TFormFltKasBook::TFormFltKasBook(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("FormFltKasBook"));
  setWindowTitle(QStringLiteral("Фильтр"));
  auto* v = new QVBoxLayout(this);
  auto* period = new QGroupBox(QStringLiteral("За период"), this);
  auto* ph = new QHBoxLayout(period);
  EDateBeg = new TDateEdit(period);
  EDateBeg->setObjectName(QStringLiteral("EDateBeg"));
  EDateEnd = new TDateEdit(period);
  EDateEnd->setObjectName(QStringLiteral("EDateEnd"));
  ph->addWidget(new QLabel(QStringLiteral("c"), period));
  ph->addWidget(EDateBeg);
  ph->addWidget(new QLabel(QStringLiteral("по"), period));
  ph->addWidget(EDateEnd);
  ph->addStretch(1);
  v->addWidget(period);
  auto* src = new QGroupBox(QStringLiteral("Источник финансирования"), this);
  auto* sv = new QVBoxLayout(src);
  const auto check = [](QWidget* Owner, const char* Name, const QString& Text) {
    auto* c = new QCheckBox(Text, Owner);
    c->setObjectName(QLatin1String(Name));
    return c;
  };
  ESrcFin1 = check(src, "ESrcFin1", QStringLiteral("Бюджет"));
  ESrcFin2 = check(src, "ESrcFin2", QStringLiteral("ПД (Предпринимательская деятельность)"));
  ESrcFin3 = check(src, "ESrcFin3", QStringLiteral("ЦС и БП (Целевые средства и безвозмездные поступления)"));
  for (QCheckBox* c : {ESrcFin1, ESrcFin2, ESrcFin3}) sv->addWidget(c);
  v->addWidget(src);
  auto* stat = new QGroupBox(QStringLiteral("Состояние"), this);
  stat->setObjectName(QStringLiteral("EStat"));
  auto* st = new QHBoxLayout(stat);
  // All three buttons are children of one group box, which is what makes them exclude each other.
  const auto radio = [stat](const char* Name, const QString& Text) {
    auto* r = new QRadioButton(Text, stat);
    r->setObjectName(QLatin1String(Name));
    return r;
  };
  EStatAny = radio("EStatAny", QStringLiteral("Любой"));
  EStatPre = radio("EStatPre", QStringLiteral("Предварительный"));
  EStatPosted = radio("EStatPosted", QStringLiteral("Проведенный"));
  for (QRadioButton* r : {EStatAny, EStatPre, EStatPosted}) st->addWidget(r);
  v->addWidget(stat);
  EFondStat = check(this, "EFondStat", QStringLiteral("Фондовые"));
  // A hidden box still takes part in Run and Apply, so it carries the present fund setting through
  // unchanged in meaning.
  EFondStat->setVisible(kasrep::KasHasFondStat());
  v->addWidget(EFondStat);
  auto* cou = new QWidget(this);
  auto* ch = new QHBoxLayout(cou);
  ch->setContentsMargins(0, 0, 0, 0);
  EWithReg = check(cou, "EWithReg", QStringLiteral("Для ЦОУ"));
  ERegCode = new QComboBox(cou);
  ERegCode->setObjectName(QStringLiteral("ERegCode"));
  ERegCode->setMinimumWidth(220);
  ch->addWidget(EWithReg);
  ch->addWidget(ERegCode, 1);
  v->addWidget(cou);
  auto* buttons = new QHBoxLayout;
  BtnOk = new QPushButton(QStringLiteral("Применить"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnOk->setDefault(true);
  BtnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  buttons->addStretch(1);
  buttons->addWidget(BtnOk);
  buttons->addWidget(BtnCancel);
  v->addLayout(buttons);
  // Clearing the mark also clears the chosen centre, so ticking it again forces a new choice.
  connect(EWithReg, &QCheckBox::toggled, this, [this](bool On) {
    if (!On) ERegCode->setCurrentIndex(-1);
  });
  // The dialog closes only if Apply succeeds; after a refused check it stays open with the input
  // intact.
  connect(BtnOk, &QPushButton::clicked, this, [this] {
    if (Apply()) accept();
  });
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Loads the controls from the caller's period and the program-wide values, then runs the dialog
// modally. The caller's dates are written only after acceptance; by then Apply has stored the
// rest.
bool TFormFltKasBook::Run(TDateTime& DateBeg, TDateTime& DateEnd) {
  EDateBeg->SetDate(DateBeg);
  EDateEnd->SetDate(DateEnd);
  const QList<int>& set = CurSrcFinSet();
  ESrcFin1->setChecked(set.contains(1));
  ESrcFin2->setChecked(set.contains(2));
  ESrcFin3->setChecked(set.contains(3));
  (KasFltStat == -1 ? EStatAny : KasFltStat == 1 ? EStatPre : EStatPosted)->setChecked(true);
  EFondStat->setChecked(KasFltFondStat >= 1);
  int value = KasFltRegCode;
  bool withReg = KasFltWithReg;
  // Only the head centre may choose a centre. Elsewhere the filter is fixed to the own number and
  // both controls are disabled.
  const bool head = OwnCouNo() == HeadCouNo();
  if (!head) {
    value = OwnCouNo();
    withReg = true;
  }
  // The list is rebuilt on every run. Each line is split at its first semicolon: the text before
  // it is shown and the number after it is kept as the item's data.
  ERegCode->clear();
  for (const QString& line : CouDropDownLines(value, 1, false, false, true))
    ERegCode->addItem(line.section(QLatin1Char(';'), 0, 0), line.section(QLatin1Char(';'), 1).toInt());
  // findData gives -1 for a centre not in the list, which leaves the box empty; Apply refuses that
  // state while the mark is set.
  ERegCode->setCurrentIndex(withReg ? ERegCode->findData(value) : -1);
  EWithReg->setChecked(withReg);
  EWithReg->setEnabled(head);
  ERegCode->setEnabled(head);
  if (exec() != QDialog::Accepted) return false;
  DateBeg = EDateBeg->Date();
  DateEnd = EDateEnd->Date();
  return true;
}

// Both checks come before the first assignment, so a refused dialog leaves the program-wide values
// untouched.
bool TFormFltKasBook::Apply() {
  if (!CheckDateRange(EDateBeg, EDateEnd)) return false;
  if (EWithReg->isChecked() && ERegCode->currentIndex() < 0) {
    ShowMessage(QStringLiteral("Укажите ЦОУ"));
    return false;
  }
  QList<int> set;
  if (ESrcFin1->isChecked()) set << 1;
  if (ESrcFin2->isChecked()) set << 2;
  if (ESrcFin3->isChecked()) set << 3;
  CurSrcFinSet() = set;
  // The state is kept as -1 for any, 1 for preliminary and 0 for posted; Run reads the same codes
  // back.
  KasFltStat = EStatAny->isChecked() ? -1 : EStatPre->isChecked() ? 1 : 0;
  KasFltFondStat = EFondStat->isChecked() ? 1 : 0;
  KasFltWithReg = EWithReg->isChecked();
  // The centre is stored as 0 when its mark is off, so no old choice remains behind the
  // switched-off filter.
  KasFltRegCode = KasFltWithReg ? ERegCode->currentData().toInt() : 0;
  return true;
}
