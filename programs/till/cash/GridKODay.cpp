/*
 * Shows the cash orders of one day and works out the opening balance and turnover under them.
 * GetWhere limits the journal by day, budget, sources, places and state; once the work table is
 * filled, AfterFillTemp sums it for the turnover and queries balances and earlier orders for the
 * opening. Both use DayCondition, so the list and the totals follow the same choices. A change of
 * day, budget or source goes through Changed, which reopens the journal. The budget is shared with
 * the whole program, while the day and the ticks belong to the window and are copied to a child
 * window.
 */
#include "GridKODay.h"

#include "AmbFldRefLookup.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "BuhSection.h"
#include "CouSection.h"
#include "DateEdit.h"
#include "DateUtils.h"
#include "KasFlt.h"
#include "KasSection.h"
#include "FldRec.h"
#include "RecSource.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

namespace {

// SUM gives null when it has no values to add; that counts as zero here.
Currency CurrOf(TAmbQuery* Q, int Index) { return Q->Fields(Index)->IsNull() ? Currency() : Q->Fields(Index)->AsCurrency(); }

constexpr int kCityCou = 20;
constexpr int kHeadBody = 100;

}  // namespace

TGridKODay::TGridKODay(QWidget* Parent) : TGridKasOrd(Parent) {
  setObjectName(QStringLiteral("GridKODay"));
  DesignCaption = QStringLiteral("Кассовые ордера за день");
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actSort, actPrint, actAddExpense}));
  if (NBudMenu) NBudMenu->menuAction()->setVisible(false);

  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("PTop"));
  auto* h = new QHBoxLayout(top);
  h->setContentsMargins(6, 4, 6, 4);
  h->addWidget(new QLabel(QStringLiteral("Дата"), top));
  EDateDoc = new TDateEdit(top);
  EDateDoc->setObjectName(QStringLiteral("EDateDoc"));
  EDateDoc->SetDate(TDateTime::Today());
  h->addWidget(EDateDoc);
  h->addSpacing(12);
  h->addWidget(new QLabel(QStringLiteral("Бюджет"), top));
  EBudCode = new TAmbFldRefLookup(top);
  EBudCode->setObjectName(QStringLiteral("EBudCode"));
  EBudCode->SetFieldName(QStringLiteral("BudCode"));
  EBudCode->setFixedWidth(90);
  auto* name = new QLabel(top);
  name->setObjectName(QStringLiteral("EBudCodeName"));
  name->setFrameShape(QFrame::Panel);
  name->setFrameShadow(QFrame::Sunken);
  name->setMinimumWidth(160);
  EBudCode->SetDisplayControl(name);
  h->addWidget(EBudCode);
  h->addWidget(name);
  const auto check = [top](const char* Name, const QString& Text) {
    auto* c = new QCheckBox(Text, top);
    c->setObjectName(QLatin1String(Name));
    return c;
  };
  ESrcFin1 = check("ESrcFin1", QStringLiteral("Бюджет"));
  ESrcFin2 = check("ESrcFin2", QStringLiteral("ПД "));
  ESrcFin3 = check("ESrcFin3", QStringLiteral("ЦС и БП"));
  h->addSpacing(12);
  for (QCheckBox* c : {ESrcFin1, ESrcFin2, ESrcFin3}) h->addWidget(c);
  h->addStretch(1);
  // The cast relies on the base window's layout being a box layout. Index 0 puts the filters above
  // everything the base class added, and the totals go to the end.
  static_cast<QBoxLayout*>(layout())->insertWidget(0, top);
  PTotals = new TKasTotalsPanel(this);
  layout()->addWidget(PTotals);
  PTotals->Show(Totals);

  // The window's budget is the program's current one: a choice here changes it.
  FBudRec.SetRecName(QStringLiteral("BudSel"));
  FBudRec.DeclareFields(QStringList{QStringLiteral("BudCode INTEGER")});
  FBudRec.FieldByName(QStringLiteral("BudCode"))->SetAsInteger(CurrentBudCode());
  FBudSource = new TRecSource;
  FBudSource->SetTableRec(&FBudRec);
  EBudCode->SetDataSource(FBudSource);
  EBudCode->SetupForRef(BudgetRef(), EBudCode->width(), nullptr, true, 4);
  FBudSource->OnRecordChanged = [this](TFldRec*) {
    const int code = FBudRec.FieldByName(QStringLiteral("BudCode"))->GetAsInteger();
    // AfterReopen also writes this field. By then the code equals the current one, so the handler
    // stops here instead of starting another reopen.
    if (code == CurrentBudCode()) return;
    SetCurrentBudCode(code);
    Changed();
  };

  QMenu* menu = AddMenu("NDayMenu", QStringLiteral("Отчеты"), 0);
  NKassRep = AddMenuItem(menu, "NKassRep", QStringLiteral("Отчет кассира"), 0);
  connect(NKassRep, &QAction::triggered, this, [this] { RunCommand([this] { NKassRepClick(); }); });
  NFond = AddMenuItem(menu, "NFond", QStringLiteral("Фондовые"), 0);
  connect(NFond, &QAction::triggered, this, [this] { RunCommand([this] { NFondClick(); }); });
  NFond->setVisible(HasFondStat());
  // A typed day counts once the edit is left; a day picked in the calendar at once.
  connect(EDateDoc, &QLineEdit::editingFinished, this, [this] {
    // The typed text has to become a date first, because the reopened query reads Day().
    EDateDoc->PostText();
    Changed();
  });
  connect(EDateDoc, &QLineEdit::textChanged, this, [this] {
    // FShownDay is the day last loaded, so a text change that leaves the same date does not load
    // it again.
    if (EDateDoc->Date() != FShownDay) Changed();
  });
  for (QCheckBox* c : {ESrcFin1, ESrcFin2, ESrcFin3}) connect(c, &QCheckBox::toggled, this, [this] { Changed(); });
  FondMode = 0;
}

TGridKODay::~TGridKODay() {
  // The edit is a child widget and outlives this body, so it must let go of the source before the
  // source is deleted. The record is a member and is destroyed after both steps.
  if (EBudCode) EBudCode->SetDataSource(nullptr);
  delete FBudSource;
}

TDateTime TGridKODay::Day() const { return EDateDoc->Date(); }

void TGridKODay::SetDay(TDateTime Value) {
  EDateDoc->SetDate(Value);
  Changed();
}

// The numbers are the SrcFin values used in the queries. An empty list means no restriction by
// source, not an empty journal.
QList<int> TGridKODay::TickedSources() const {
  QList<int> set;
  if (ESrcFin1->isChecked()) set << 1;
  if (ESrcFin2->isChecked()) set << 2;
  if (ESrcFin3->isChecked()) set << 3;
  return set;
}

void TGridKODay::Changed() {
  // Before the window is shown with open data there is nothing to reload: the first opening reads
  // the filters itself. Calls made during a reopen are dropped.
  if (!isVisible() || !IsDataSetActive() || FReopening) return;
  FReopening = true;
  // The flag is cleared by a destructor, so an exception from the reopen cannot leave the window
  // ignoring later changes.
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } done{FReopening};
  ReopenAtCurrentRow();
  UpdateCaption();
}

int TGridKODay::GetDefaultSrcFin() {
  const bool b = ESrcFin1->isChecked(), p = ESrcFin2->isChecked(), c = ESrcFin3->isChecked();
  // Box 1 alone gives 1, but together with another it gives 0. Without box 1 the lowest ticked
  // number is taken, and no ticks give 0.
  if (b) return p || c ? 0 : 1;
  if (p) return 2;
  if (c) return 3;
  return 0;
}

void TGridKODay::SetupChildWindow(TGridKasOrd* Child) {
  if (auto* day = qobject_cast<TGridKODay*>(Child)) {
    // The child is normally still hidden here, so these changes do not load anything. The budget
    // is not copied because both windows read CurrentBudCode.
    day->SetDay(Day());
    day->ESrcFin1->setChecked(ESrcFin1->isChecked());
    day->ESrcFin2->setChecked(ESrcFin2->isChecked());
    day->ESrcFin3->setChecked(ESrcFin3->isChecked());
  }
}

// Budget, ticked sources and workplaces over the orders aliased Prefix (none when empty).
QString TGridKODay::DayCondition(const QString& Prefix) const {
  // "Ord" turns BudCode into Ord.BudCode for queries on orders; an empty prefix leaves bare names
  // for the balance table.
  const QString p = Prefix.isEmpty() ? QString() : Prefix + QLatin1Char('.');
  QString where;
  // Budget code 0 stands for all budgets and adds no condition.
  if (CurrentBudCode() != 0) AppendAndCond(where, p + QStringLiteral("BudCode=") + SqlIntLiteral(CurrentBudCode()));
  TKasSection* kas = KasOrNull();
  const QString places = PlaceListCondition(p + QStringLiteral("Place"), kas ? kas->SettingText(QStringLiteral("FltPlaceKord")) : QString());
  if (!places.isEmpty()) AppendAndCond(where, places);
  QStringList src;
  // Ticks 1 and 3 give (Ord.SrcFin=1 OR Ord.SrcFin=3). The brackets are needed because the other
  // conditions are joined with AND.
  for (int n : TickedSources()) src << p + QStringLiteral("SrcFin=") + SqlIntLiteral(n);
  if (!src.isEmpty()) AppendAndCond(where, QLatin1Char('(') + src.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
  return where;
}

QString TGridKODay::DayCouCondition(const QString& Expr) const {
  QString cou;
  // For kHeadBody the text stays empty and callers add nothing. For kCityCou number 0 and no
  // filter list are passed; any other number goes along with FltCou.
  if (OwnCouNo() == kHeadBody) return cou;
  CouCondition(QString(), OwnCouNo() == kCityCou ? 0 : OwnCouNo(), OwnCouNo() == kCityCou ? nullptr : FltCou, cou, Expr);
  return cou;
}

void TGridKODay::GetWhere(QString& Text) {
  Text = DayCondition(QStringLiteral("Ord"));
  AppendAndCond(Text, QStringLiteral("Ord.DateDoc=") + SqlDateLiteral(Day()));
  const int mode = GetStateMode();
  // Any other mode shows orders of both states. A null state counts as 0.
  if (mode == 0 || mode == 1) AppendAndCond(Text, QStringLiteral("COALESCE(Ord.Stat,0)=") + SqlIntLiteral(mode));
  if (HasFondStat()) AppendAndCond(Text, QStringLiteral("COALESCE(Ord.FondStat,0)=") + SqlIntLiteral(DayFondMode));
  if (const QString cou = DayCouCondition(QStringLiteral("Ord.RegCode")); !cou.isEmpty()) AppendAndCond(Text, cou);
}

void TGridKODay::AfterFillTemp() {
  FShownDay = Day();
  TAmbQuery q;
  q.SetDatabaseName(qSelect->DatabaseName());
  // The sums below are accumulated with +=, so a reopen has to start from zero.
  Totals = TKasTotals();
  RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(FlgDir,0),COALESCE(SrcFin,0),COUNT(*),SUM(SumIn),SUM(SumOut) FROM ") + WorkTable() +
                           QStringLiteral(" GROUP BY 1,2")});
  for (q.First(); !q.Eof(); q.Next()) {
    // Only source 1 counts as budget; every other value, null included, goes to the second column.
    // Three receipts of source 2 totalling 150 add 3 to InCount and 150 to PriNo.
    const bool bud = q.Fields(1)->AsInteger() == 1;
    if (q.Fields(0)->AsInteger() != 0) {
      Totals.OutCount += q.Fields(2)->AsInteger();
      (bud ? Totals.RasBud : Totals.RasNo) += CurrOf(&q, 4);
    } else {
      Totals.InCount += q.Fields(2)->AsInteger();
      (bud ? Totals.PriBud : Totals.PriNo) += CurrOf(&q, 3);
    }
  }
  q.Close();
  // The opening by posting date: the latest balance on or before the day and the orders since.
  const QString fond = kasrep::KassOstHasFondStat() ? QStringLiteral(" AND COALESCE(FondStat,0)=") + SqlIntLiteral(DayFondMode) : QString();
  const QString d0 = kasrep::Scalar(&q, {QStringLiteral("SELECT to_char(MAX(DateReg),'YYYY-MM-DD HH24:MI:SS') FROM KassOst WHERE DateReg<=") +
                                         SqlDateLiteral(Day()) + fond});
  const QString d0Lit = d0.isEmpty() ? QString() : SqlStrLiteral(d0) + QStringLiteral("::timestamp");
  // With no balance found the opening starts from zero, and the query on orders below has no lower
  // date limit.
  if (!d0.isEmpty()) {
    QString where = DayCondition(QString());
    const QString cou = DayCouCondition(QStringLiteral("RegCode"));
    // Sums are rounded per budget, source and place before being added up: two groups of 10.004
    // give 20.00, not 20.01.
    RunQueryLines(&q, true, {QStringLiteral("SELECT CASE COALESCE(SrcFin,0) WHEN 1 THEN 1 ELSE 0 END,SUM(ROUND(SumOst,2)) FROM ("),
                             QStringLiteral("SELECT BudCode,SrcFin,Place,SUM(SumOst) SumOst FROM KassOst WHERE DateReg=") + d0Lit +
                                 (where.isEmpty() ? QString() : QStringLiteral(" AND ") + where) + fond +
                                 (cou.isEmpty() ? QString() : QStringLiteral(" AND ") + cou),
                             QStringLiteral("GROUP BY BudCode,SrcFin,Place) o GROUP BY 1")});
    for (q.First(); !q.Eof(); q.Next()) (q.Fields(0)->AsInteger() == 1 ? Totals.BegBud : Totals.BegNo) += CurrOf(&q, 1);
    q.Close();
  }
  QString where = DayCondition(QStringLiteral("Ord"));
  const int mode = GetStateMode();
  if (mode == 0 || mode == 1) AppendAndCond(where, QStringLiteral("COALESCE(Ord.Stat,0)=") + SqlIntLiteral(mode));
  if (const QString cou = DayCouCondition(QStringLiteral("Ord.RegCode")); !cou.isEmpty()) AppendAndCond(where, cou);
  if (HasFondStat()) AppendAndCond(where, QStringLiteral("COALESCE(Ord.FondStat,0)=") + SqlIntLiteral(DayFondMode));
  // Orders posted on the balance's own day are included and those of the shown day are not. With a
  // balance of 1000 on the 1st and the 5th shown, receipts of 300 and expenses of 200 from the 1st
  // to the 4th give an opening of 1100.
  RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(Ord.FlgDir,0),CASE COALESCE(Ord.SrcFin,0) WHEN 1 THEN 1 ELSE 0 END,SUM(ROUND(Ord.SumDoc,2))"),
                           QStringLiteral("FROM KASSORDER Ord WHERE Ord.DateReg<") + SqlDateLiteral(Day()) +
                               (d0.isEmpty() ? QString() : QStringLiteral(" AND Ord.DateReg>=") + d0Lit) +
                               (where.isEmpty() ? QString() : QStringLiteral(" AND ") + where),
                           QStringLiteral("GROUP BY 1,2")});
  for (q.First(); !q.Eof(); q.Next()) {
    Currency& c = q.Fields(1)->AsInteger() == 1 ? Totals.BegBud : Totals.BegNo;
    // Direction 0 is a receipt and raises the opening; any other direction lowers it.
    c = q.Fields(0)->AsInteger() == 0 ? c + CurrOf(&q, 2) : c - CurrOf(&q, 2);
  }
  q.Close();
  PTotals->Show(Totals);
  // The item returns after each load only where it was not disabled, so a window opened by
  // NFondClick never offers it again.
  NFond->setVisible(DayFondMode == 0 && HasFondStat() && NFond->isEnabled());
}

void TGridKODay::CheckAction(int& Action, const Variant& Key) {
  // The accounting document date is set to the shown day before the base class handles the action.
  SetBuhCurDocDate(Day());
  TGridKasOrd::CheckAction(Action, Key);
}

void TGridKODay::AfterReopen() {
  TGridKasOrd::AfterReopen();
  // The current budget can be changed outside this window, so the field is brought into line after
  // each reopen.
  if (FBudRec.FieldByName(QStringLiteral("BudCode"))->GetAsInteger() != CurrentBudCode())
    FBudRec.FieldByName(QStringLiteral("BudCode"))->SetAsInteger(CurrentBudCode());
}

void TGridKODay::NKassRepClick() {
  TGridKasBook report(this);
  report.DateBeg = report.DateEnd = Day();
  // State and sources reach the report through shared settings, so they must be written before it
  // runs.
  KasFltStat = GetStateMode();
  CurSrcFinSet() = TickedSources();
  if (RunReportHook) RunReportHook(&report);
  else report.Execute();
}

void TGridKODay::NFondClick() {
  TGridKODay child(this);
  child.SetStateMode(GetStateMode());
  // The mode must be set before Execute, because the first load already builds its FondStat
  // condition from it.
  child.DayFondMode = 1;
  child.FondMode = 1;
  child.NFond->setEnabled(false);
  child.NFond->setVisible(false);
  SetupChildWindow(&child);
  child.UpdateCaption();
  child.Execute();
}

void TGridKODay::closeEvent(QCloseEvent* Event) {
  DayFondMode = 0;
  TGridKasOrd::closeEvent(Event);
}
