/*
 * Edits one account of the chart, with its opening balances by budget on one page and its COSGU
 * codes on another. The pages write their rows to the database directly, so TFormPlan stores the
 * account itself early, through SaveAccount, before rows that depend on it are made. Changed
 * balances come back through PageDataChanged, which computes the totals again. Rows are tied to
 * the account by its path and chart, not by a key, and balances also by the opening date. A single
 * balance row is edited in TFormPlanOst.
 */
#include "FormPlan.h"

#include "AmbDBGrid.h"
#include "BuhCombos.h"
#include "AmbFldRefLookup.h"
#include "AmbDBGridModel.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "Budget.h"
#include "BuhOstCalc.h"
#include "BuhOstOps.h"
#include "BuhRecords.h"
#include "BuhRefs.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "DMBmp.h"
#include "DataSet.h"
#include "DisplayFormats.h"
#include "FldCheckBox.h"
#include "FormAccDialogs.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FormDataSet.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

// A replaceable function, so that the source of the code can be exchanged without touching the
// page. RunActionAndLocate tests it for being empty before calling it.
std::function<bool(QString& Code, const QString& Cond)> PickCosguHook = [](QString& Code, const QString& Cond) {
  return PickRefCode(BuhCosguRef(), Code, Cond);
};

namespace {

// "201.11.1" gives "201.11"; a top-level "201" has no point and gives an empty string.
QString ParentOf(const QString& Path) {
  const int dot = Path.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : Path.left(dot);
}

// A missing record or field reads as an empty string, and as 0 through FieldInt. Callers need no
// checks of their own, but can't tell a missing field from a stored zero.
QString FieldText(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f ? f->GetAsString() : QString();
}

int FieldInt(TFldsRec* Rec, const char* Name) { return FieldText(Rec, Name).toInt(); }

// With Into the statement runs on the caller's query, which is how UpdateRecord keeps its second
// statement inside the transaction. Otherwise a temporary query is used.
void Run(const QStringList& Lines, bool Open = false, TAmbQuery* Into = nullptr) {
  TAmbQuery own;
  TAmbQuery* q = Into ? Into : &own;
  q->SetDatabaseName(BuhDatabaseName());
  RunQueryLines(q, Open, Lines);
}

// Picks the opening balances out of buhost. A statement without this condition would also reach
// balances kept for other closing dates.
QString OpeningDateCond(const QString& Column) { return Column + QLatin1Char('=') + SqlDateLiteral(OpeningBalanceDate()); }

QLabel* Label(const QString& Text, const char* Name, QWidget* Parent) {
  auto* l = new QLabel(Text, Parent);
  l->setObjectName(QLatin1String(Name));
  return l;
}

template <class T>
T* Control(const char* Name, const QString& Field, QWidget* Parent) {
  auto* c = new T(Parent);
  c->setObjectName(QLatin1String(Name));
  c->SetFieldName(Field);
  return c;
}

// A plain line with no field behind it: the form puts the text in itself, and nothing typed or
// shown here reaches the record.
QLineEdit* ReadOnlyLine(const char* Name, QWidget* Parent) {
  auto* e = new QLineEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->setReadOnly(true);
  e->setEnabled(false);
  return e;
}

// An empty value is replaced by "0" before parsing, so a new account shows a zero amount and not a
// blank.
QString Money(const QString& Value) { return FormatCurr(QStringLiteral("#,##0.00"), Currency::Parse(Value.isEmpty() ? QStringLiteral("0") : Value)); }

// The first TFormPlan among the parents of W.
TFormPlan* OwnerAccountForm(const QObject* W) {
  for (QObject* p = W ? W->parent() : nullptr; p; p = p->parent())
    if (auto* f = qobject_cast<TFormPlan*>(p)) return f;
  return nullptr;
}

}  // namespace

// ==== the account window ====

TFormPlan::TFormPlan(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormPlan"));
  DesignCaption = QStringLiteral("Счет");
  TakeLock = true;
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  grid->setContentsMargins(6, 6, 6, 6);
  ETypeSub = Control<TFldCheckBox>("ETypeSub", QStringLiteral("TypeSub"), PMain);
  ETypeSub->setText(QStringLiteral("Есть субсчета"));
  ETypeBalance = Control<TFldComboBox>("ETypeBalance", QStringLiteral("TypeBalance"), PMain);
  ETypeBalance->SetIsNumeric(true);
  ETypeBalance->SetChoiceList({QStringLiteral("Активный;0"), QStringLiteral("Пассивный;1"), QStringLiteral("Активно-пассивный;2"),
                               QStringLiteral("Забалансовый;3")});
  ETypeSaldo = Control<TFldCheckBox>("ETypeSaldo", QStringLiteral("TypeSaldo"), PMain);
  ETypeSaldo->setText(QStringLiteral("Развернутое сальдо"));
  EByCosgu = Control<TFldCheckBox>("EByCosgu", QStringLiteral("ByCosgu"), PMain);
  EByCosgu->setText(QStringLiteral("Остатки по КОСГУ"));
  EShifr = Control<TFldEdit>("EShifr", QStringLiteral("Shifr"), PMain);
  EShifr->Required = true;
  EShifr->installEventFilter(this);
  EName = Control<TFldEdit>("EName", QStringLiteral("Name"), PMain);
  EName->Required = true;
  EBudCode = ReadOnlyLine("EBudCode", PMain);
  ESrcFin = Control<TFldComboBox>("ESrcFin", QStringLiteral("SrcFin"), PMain);
  QStringList srcFin;
  FillSrcFinList(srcFin);
  ESrcFin->SetIsNumeric(true);
  ESrcFin->SetChoiceList(srcFin);

  PDebBeg = new QWidget(PMain);
  PDebBeg->setObjectName(QStringLiteral("PDebBeg"));
  LDebBeg = Label(QStringLiteral("Остаток по дебету"), "LDebBeg", PDebBeg);
  EDebBeg = ReadOnlyLine("EDebBeg", PDebBeg);
  PCreBeg = new QWidget(PMain);
  PCreBeg->setObjectName(QStringLiteral("PCreBeg"));
  LCreBeg = Label(QStringLiteral("Остаток по кредиту"), "LCreBeg", PCreBeg);
  ECreBeg = ReadOnlyLine("ECreBeg", PCreBeg);
  for (auto [panel, label, edit] : {std::tuple{PDebBeg, LDebBeg, EDebBeg}, std::tuple{PCreBeg, LCreBeg, ECreBeg}}) {
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(label);
    h->addWidget(edit, 1);
  }
  int row = 0;
  grid->addWidget(Label(QStringLiteral("Номер счета"), "LShifr", PMain), row, 0);
  grid->addWidget(EShifr, row, 1);
  grid->addWidget(ETypeSub, row, 2);
  grid->addWidget(ETypeSaldo, row++, 3);
  grid->addWidget(Label(QStringLiteral("Название"), "LName", PMain), row, 0);
  grid->addWidget(EName, row++, 1, 1, 3);
  grid->addWidget(Label(QStringLiteral("Тип счета"), "LTypeBalance", PMain), row, 0);
  grid->addWidget(ETypeBalance, row, 1);
  grid->addWidget(EByCosgu, row++, 2, 1, 2);
  grid->addWidget(Label(QStringLiteral("Источник финансирования"), "LSrcFin", PMain), row, 0);
  grid->addWidget(ESrcFin, row++, 1, 1, 3);
  grid->addWidget(Label(QStringLiteral("Бюджет"), "LBudCode", PMain), row, 0);
  grid->addWidget(EBudCode, row++, 1, 1, 3);
  grid->addWidget(PDebBeg, row, 0, 1, 2);
  grid->addWidget(PCreBeg, row++, 2, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  AddControl(PMain);

  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  PgBud = Pages->AddPage(QStringLiteral("Остатки по бюджетам"), QStringLiteral("PgBud"));
  PgCOSGU = Pages->AddPage(QStringLiteral("КОСГУ"), QStringLiteral("PgCOSGU"));
  AddControl(Pages, 1);
  // The numbers are page indexes in the order of the AddPage calls above; GetPageFormClass and
  // GetPageActions rely on the same order.
  AutoOpenPages << 0 << 1;

  // Two stages: the first handler can still refuse the number by throwing, the second runs with
  // the number in the record and rebuilds the path from it.
  EShifr->OnBeforeUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ShifrBeforeUpdate(); };
  EShifr->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { ShifrUpdated(); };
  ETypeSub->OnAfterUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { TypeSubUpdated(); };
  // The type is stored at once because the balance row window reads it from buhplan, not from this
  // form. Then everything that depends on it follows: the sub-account box, the balances page, the
  // totals and the visible panels.
  ETypeBalance->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (!IsEditMode(Mode)) return;
    SaveAccount();
    EnableTypeSub();
    SetPageRefreshNeeded(0, true);
    RecalcTotal();
    ShowPanels();
  };
  ETypeSaldo->OnAfterUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) {
    if (!IsEditMode(Mode)) return;
    SaveAccount();
    SetPageRefreshNeeded(0, true);
    RecalcTotal();
  };
  resize(640, 480);
}

TFormPlan::~TFormPlan() = default;

QString TFormPlan::Path() const { return FieldText(Record, "Path"); }

int TFormPlan::TypeBalance() const { return FieldInt(Record, "TypeBalance"); }

// Mode has to be set before this call, since the checks and the starting page depend on it. The
// path, parent and source of finance are kept as loaded: later steps build the new path from the
// parent and compare the source with the old one. Entries and sub-accounts are looked up just for
// change and delete.
void TFormPlan::SetRecord(TFldsRec* Rec) {
  TChildFormAvto::SetRecord(Rec);
  if (!Rec) return;
  FOldPath = FieldText(Rec, "Path");
  FParent = ParentOf(FOldPath);
  FOldSrcFin = FieldInt(Rec, "SrcFin");
  EBudCode->setText(CurrentBudShifr() + QStringLiteral(" ") + CurrentBudName());
  if (Mode == actChange || Mode == actDelete) {
    TAmbQuery q;
    q.SetDatabaseName(BuhDatabaseName());
    FHasEntries = AccountHasEntries(&q, FOldPath);
    FHasSubs = HasSubAccounts(&q, FOldPath);
  }
  if (Pages) Pages->SetActivePage(Mode == actAdd || Mode == actCopy ? PgBud : PgCOSGU);
  RecalcTotal();
  ShowPanels();
}

// Computes the two opening totals through a temporary balance table holding one row for this
// account, which CalcAccountBalances fills in. A new or copied account gets zeros without a query.
void TFormPlan::RecalcTotal() {
  if (Mode == actAdd || Mode == actCopy || !Record) {
    EDebBeg->setText(Money(QString()));
    ECreBeg->setText(Money(QString()));
    return;
  }
  // The calculation receives the name "#BuhOst" while the sums are read from tmp_BuhOst, so both
  // names must keep meaning the same table. A temporary table belongs to its database session, and
  // the separate query used for dropping it must therefore share that session.
  const QString table = QStringLiteral("tmp_BuhOst");
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  try {
    RunQueryLines(&q, false, {QStringLiteral("DROP TABLE IF EXISTS ") + table + QStringLiteral(";"),
                              QStringLiteral("CREATE TEMP TABLE ") + table + QStringLiteral(" (") + BalanceTableColumnsSql() + QStringLiteral(");"),
                              QStringLiteral("CREATE INDEX ON ") + table + QStringLiteral(" (Path);"),
                              QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (OstNN,Path,BudCode,Reg) VALUES (0,") + SqlStrLiteral(Path()) +
                                  QLatin1Char(',') + SqlIntLiteral(CurrentBudCode()) + QLatin1Char(',') + SqlIntLiteral(OwnCouNo()) + QLatin1Char(')')});
    const TDateTime date = OpeningBalanceDate();
    CalcAccountBalances(false, QStringLiteral("#BuhOst"), {}, false, OwnCouNo(), CouFilter, false, date, date, false, 5, 0, -1);
    // The outer COALESCE covers an empty selection, where SUM yields null, so both amounts can be
    // parsed.
    RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(SUM(DbBeg),0),COALESCE(SUM(CrBeg),0) FROM ") + table +
                             QStringLiteral(" WHERE OstNN=0")});
    EDebBeg->setText(Money(q.Fields(0)->AsString()));
    ECreBeg->setText(Money(q.Fields(1)->AsString()));
    q.Close();
  } catch (...) {
    // A failure while dropping the table is swallowed so that the first error, the one worth
    // reporting, is what gets rethrown.
    try {
      Run({QStringLiteral("DROP TABLE IF EXISTS ") + table});
    } catch (...) {
    }
    throw;
  }
  Run({QStringLiteral("DROP TABLE IF EXISTS ") + table});
}

// Pointers are compared, so passing the same filter object again does nothing. The form keeps the
// pointer without owning it, and the filter must stay alive as long as the form uses it. A page
// that isn't open yet needs no refresh, as BuildQuery picks the filter up when it opens.
void TFormPlan::SetCouFilter(TFltField* Filter) {
  if (Filter == CouFilter) return;
  CouFilter = Filter;
  if (!Record) return;
  RecalcTotal();
  if (auto* page = qobject_cast<TFormDataSet*>(GetPageForm(0)); page && page->IsDataSetActive()) page->Reopen();
}

// Type 0 shows the debit side, type 1 the credit side, both captioned simply "Остаток". Types 2
// and 3 show both sides and need the captions that tell them apart.
void TFormPlan::ShowPanels() {
  const int type = TypeBalance();
  PDebBeg->setVisible(type != 1);
  PCreBeg->setVisible(type != 0);
  const bool both = type >= 2;
  LDebBeg->setText(both ? QStringLiteral("Остаток по дебету") : QStringLiteral("Остаток"));
  LCreBeg->setText(both ? QStringLiteral("Остаток по кредиту") : QStringLiteral("Остаток"));
}

// The box is locked when the account has entries, or when it is marked as having sub-accounts and
// really has some. Sub-accounts without the mark leave it open, so the mark can still be set.
void TFormPlan::EnableTypeSub() {
  if (!IsEditMode(Mode)) return;
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  const bool subs = Mode != actAdd && Mode != actCopy && HasSubAccounts(&q, Path());
  FHasSubs = subs;
  ETypeSub->setEnabled(!((subs && FieldInt(Record, "TypeSub") == 1) || FHasEntries));
}

// Runs after the base class so that these narrower rules win. Without a rights object all actions
// are permitted, and a copy needs the right to add. View and delete leave the editors locked.
void TFormPlan::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  TBuhRights* rights = BuhRights();
  const TActionSet plan = rights ? rights->PlanRights : MakeActionSet({actAdd, actChange, actDelete, actView, actCopy});
  bool allowed = false;
  if (Mode == actAdd || Mode == actCopy) allowed = InActionSet(actAdd, plan);
  else if (Mode == actChange) allowed = InActionSet(actChange, plan);
  for (QWidget* w : std::initializer_list<QWidget*>{ETypeSub, ETypeBalance, ETypeSaldo, EByCosgu, EName, ESrcFin}) w->setEnabled(allowed);
  // The number is part of the path by which entries, balances and sub-accounts find the account,
  // so it is open just while the account is new.
  EShifr->setEnabled(allowed && (Mode == actAdd || Mode == actCopy));
  PDebBeg->setEnabled(false);
  PCreBeg->setEnabled(false);
  const int levels = Path().count(QLatin1Char('.')) + 1;
  // The mark is kept on second-level accounts, such as "201.11". A deeper one, such as "201.11.1",
  // shows the value found for its path, and a top-level one shows none. The editor is unbound
  // first so that this shown value isn't taken for the account's own field.
  if (levels != 2) {
    EByCosgu->setEnabled(false);
    EByCosgu->SetFieldName(QString());
    TAmbQuery q;
    q.SetDatabaseName(BuhDatabaseName());
    EByCosgu->setChecked(levels > 2 && AccountByCosgu(&q, Path()));
  }
  // The general permission above also opened the sub-account box, so its own lock is put back here
  // from the flags already found, without new queries.
  if (allowed) {
    if (FHasEntries || (FHasSubs && FieldInt(Record, "TypeSub") == 1)) ETypeSub->setEnabled(false);
  }
}

void TFormPlan::GetCaptionText(QString& Text) {
  Text = FParent.isEmpty() ? QStringLiteral("Счет") : QStringLiteral("Субсчет счета ") + FParent;
}

void TFormPlan::GetLockComment(TFldsRec* Rec, QString& Text) { Text = QStringLiteral("Счет :") + FieldText(Rec, "Path"); }

// Returning true swallows the key. This stops a typed point; one that arrives with pasted text is
// refused in ShifrBeforeUpdate.
bool TFormPlan::eventFilter(QObject* Watched, QEvent* Event) {
  // A point separates levels: it never belongs to the account's own number.
  if (Watched == EShifr && Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->text() == QLatin1String("."))
    return true;
  return TChildFormAvto::eventFilter(Watched, Event);
}

// Throws EAbort to keep a bad number out of the record. The test is made on the full path: parent
// "201" and number "11" are looked up as "201.11". The account's own Code is passed along so that
// its stored row doesn't count as a clash.
void TFormPlan::ShifrBeforeUpdate() {
  const QString shifr = EShifr->text().trimmed();
  if (shifr.contains(QLatin1Char('.'))) {
    ShowMessage(QStringLiteral("Недопустимая точка"));
    EShifr->setFocus();
    throw EAbort();
  }
  const QString path = FParent.isEmpty() ? shifr : FParent + QLatin1Char('.') + shifr;
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  if (PathTakenByOtherAccount(&q, path, FieldInt(Record, "Code"))) {
    ShowMessage(QStringLiteral("Такой счет уже есть!"));
    EShifr->setFocus();
    throw EAbort();
  }
}

// Runs once the new number is in the record, and does nothing if the path stays the same. Balance
// rows carry the path as text, so they must be moved from the old path to the new one or they
// would be left without an account. Rows of sub-accounts aren't moved; the number can be edited on
// new accounts alone.
void TFormPlan::ShifrUpdated() {
  TFldRec* path = Record ? Record->FindField(QStringLiteral("Path")) : nullptr;
  if (!path) return;
  const QString shifr = FieldText(Record, "Shifr").trimmed();
  const QString next = FParent.isEmpty() ? shifr : FParent + QLatin1Char('.') + shifr;
  const QString old = path->GetAsString();
  if (next == old) return;
  path->SetAsString(next);
  // The balances follow the account they were entered for.
  Run({QStringLiteral("UPDATE buhost SET Path=") + SqlStrLiteral(next) + QStringLiteral(" WHERE Path=") + SqlStrLiteral(old) +
       QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("Plan_Id")) + QStringLiteral(" AND ") + OpeningDateCond(QStringLiteral("DateClose"))});
}

// Stores pending changes without closing the window. True also means there was nothing to store,
// and false means the save was refused and the caller must stop. The form is marked as changed
// again afterwards, although the record itself is already written.
bool TFormPlan::SaveAccount() {
  if (!Record || !Record->Modified()) return true;
  if (!SaveFromPage()) return false;
  SetModified(true);
  return true;
}

// The account is saved first: if that is refused, its balances must not be deleted. The page is
// then marked for refresh, because its rows now come from another source.
void TFormPlan::TypeSubUpdated() {
  if (!IsEditMode(Mode)) return;
  if (!SaveAccount()) return;
  // The account's own balances mean something else once it groups sub-accounts, or stops to.
  Run({QStringLiteral("DELETE FROM buhost WHERE Path=") + SqlStrLiteral(Path()) + QStringLiteral(" AND ") +
       PlanIdCondSql(QStringLiteral("Plan_Id")) + QStringLiteral(" AND ") + OpeningDateCond(QStringLiteral("DateClose"))});
  EnableTypeSub();
  SetPageRefreshNeeded(0, true);
}

// Asks the database again and ignores the flags found on opening, since other users may have added
// an account, a sub-account or an entry in the meantime.
bool TFormPlan::ValidateRecord() {
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  if ((Mode == actAdd || Mode == actCopy) && PathTakenByOtherAccount(&q, Path(), FieldInt(Record, "Code"))) {
    ShowMessage(QStringLiteral("Такой счет уже есть!"));
    EShifr->setFocus();
    return false;
  }
  if (Mode == actDelete) {
    if (HasSubAccounts(&q, Path())) {
      ShowMessage(QStringLiteral("Есть субсчета!"));
      return false;
    }
    if (AccountHasEntries(&q, Path())) {
      ShowMessage(QStringLiteral("Есть проводки!"));
      return false;
    }
  }
  return true;
}

// The plain save is enough when the source is unchanged, when the account has no sub-accounts, or
// when the new source is 0, which is not passed down.
bool TFormPlan::UpdateRecord(TFldsRec* Rec) {
  const int srcFin = FieldInt(Rec, "SrcFin");
  const QString path = FieldText(Rec, "Path");
  if (srcFin == FOldSrcFin || FieldInt(Rec, "TypeSub") != 1 || srcFin == 0) return TChildFormAvto::UpdateRecord(Rec);
  // The account and its sub-accounts take the new source of finance together.
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  // If the account's own save returns false, the sub-accounts are not touched. The point before
  // the percent sign matters: for "201.11" the pattern matches "201.11.1" but not "201.110". The
  // statement gets this same query so that it belongs to the transaction.
  const bool written = RunInTransaction(&q, [&] {
    if (!TChildFormAvto::UpdateRecord(Rec)) return false;
    Run({QStringLiteral("UPDATE buhplan SET SrcFin=") + SqlIntLiteral(srcFin) + QStringLiteral(" WHERE ") + PlanIdCondSql(QStringLiteral("Plan_Id")) +
         QStringLiteral(" AND ") + SqlLikeCond(QStringLiteral("Path"), SqlLikeEscape(path + QLatin1Char('.'), TLikeMode::Literal) + QLatin1Char('%'))},
        false, &q);
    return true;
  });
  if (!written) return false;
  // Moved on after success alone, so a failed save is still seen as a change of source on the next
  // attempt.
  FOldSrcFin = srcFin;
  return true;
}

void TFormPlan::PageDataChanged(QObject* Form) {
  TChildFormAvto::PageDataChanged(Form);
  RecalcTotal();
}

// Narrows what the base class allows on each page. On the balances page a missing rights object
// takes the editing actions away, the reverse of ApplyModeToControls. A parent account loses
// viewing as well, because its rows are sums with no single record behind them.
bool TFormPlan::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  if (Index == 0) {
    TBuhRights* rights = BuhRights();
    if (!rights || !rights->ChangeBalances)
      for (int a : {actAdd, actChange, actDelete, actCopy}) Result.reset(a);
    if (FieldInt(Record, "TypeSub") == 1)
      for (int a : {actAdd, actChange, actDelete, actView, actCopy}) Result.reset(a);
  } else if (Index == 1) {
    // One point in the path means a second-level account, the level at which codes are kept. The
    // set is rebuilt from nothing: sorting is always there, adding and deleting return if the base
    // class had granted them, and changing is left out because marks are set with the space bar.
    const bool level2 = Path().count(QLatin1Char('.')) == 1;
    const TActionSet keep = Result;
    Result.reset();
    Result.set(actSort);
    if (level2 && editing && InActionSet(actAdd, keep)) Result.set(actAdd);
    if (level2 && editing && InActionSet(actDelete, keep)) Result.set(actDelete);
  }
  return editing;
}

TFormClass TFormPlan::GetPageFormClass(int Index) {
  if (Index == 0) return TFormClass::Of<TGridPlanOst_>();
  if (Index == 1) return TFormClass::Of<TGridCOSGU_>();
  return {};
}

// ==== the budgets page ====

TGridPlanOst_::TGridPlanOst_(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridPlanOst_"));
  // On a parent account this is the largest Id among the summed rows: enough to tell rows apart,
  // but not the key of the sum.
  KeyFields = QStringLiteral("Id");
  FTemp = QStringLiteral("tmp_BuhOstSum");
}

TGridPlanOst_::~TGridPlanOst_() = default;

// Null when the page doesn't stand inside an account window; callers check for that.
TFormPlan* TGridPlanOst_::Account() const { return OwnerAccountForm(this); }

QString TGridPlanOst_::AccountPath() const { return FieldText(MasterRecord, "Path"); }

// Decides where the page gets its rows: sums over the sub-accounts when true, the account's own
// buhost rows otherwise.
bool TGridPlanOst_::IsParentAccount() const { return FieldInt(MasterRecord, "TypeSub") == 1; }

bool TGridPlanOst_::HeadButtonAllowed() const { return OwnCouNo() == kHeadCouNo && InActionSet(actChange, Actions); }

// CBC and COSGU appear under the same section settings as in BuildQuery. The two must agree, or a
// column would have no selected field to show.
void TGridPlanOst_::GetColumns(QStringList& List) {
  TBuhSection* s = BuhSection();
  List << QStringLiteral("Шифр;BudShifr;8") << QStringLiteral("ЦОУ;o.Reg;12");
  if (s && s->HasOstCBC()) List << QStringLiteral("КБК;o.CBC;15");
  if (s && s->HasOstCOSGU()) List << QStringLiteral("КОСГУ;o.COSGU;15");
  List << QStringLiteral("Название;BudName;30") << QStringLiteral("Дебет;DebBeg;12") << QStringLiteral("Кредит;CreBeg;12");
}

void TGridPlanOst_::GetDefaultSortFields(QStringList& List) {
  TGridTools::GetDefaultSortFields(List);
  if (List.isEmpty()) List << QStringLiteral("Бюджет;BudShifr");
}

// Both sources get the alias "o", so the columns, the join and the centre condition are written
// once for either. The centre condition arrives with its own leading AND, which is why the parent
// branch needs the neutral "1=1".
void TGridPlanOst_::BuildQuery() {
  TGridTools::BuildQuery();
  TBuhSection* s = BuhSection();
  const bool cbc = s && s->HasOstCBC(), cosgu = s && s->HasOstCOSGU();
  QString cou;
  TFormPlan* form = Account();
  CouCondition(QStringLiteral("AND"), OwnCouNo(), form ? form->CouFilter : nullptr, cou, QStringLiteral("o.Reg"));
  QString order = QStringLiteral("ORDER BY Bud.Shifr,o.Reg");
  if (cbc) order += QStringLiteral(",o.CBC");
  if (cosgu) order += QStringLiteral(",o.COSGU");
  const QString from = IsParentAccount() ? FTemp + QStringLiteral(" o") : QStringLiteral("buhost o");
  QStringList sql{QStringLiteral("SELECT o.Id,o.Path,o.BudCode,o.Reg,") + (cbc ? QStringLiteral("o.CBC,") : QString()) +
                      (cosgu ? QStringLiteral("o.COSGU,") : QString()) +
                      QStringLiteral("Bud.Shifr BudShifr,Bud.Name BudName,o.DebBeg,o.CreBeg"),
                  QStringLiteral("FROM ") + from, QStringLiteral("LEFT JOIN BuhSrcFin Bud ON Bud.Id=o.BudCode")};
  if (IsParentAccount()) {
    sql << QStringLiteral("WHERE 1=1") + cou;
  } else {
    // Rows without a budget are left out. A budget marked as deleted stays in the list while
    // either side still holds an amount, so no money disappears from view.
    sql << QStringLiteral("WHERE o.Path=") + SqlStrLiteral(AccountPath()) + QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("o.Plan_Id")) +
               QStringLiteral(" AND ") + OpeningDateCond(QStringLiteral("o.DateClose")) + QStringLiteral(" AND COALESCE(o.BudCode,0)<>0") +
               QStringLiteral(" AND (COALESCE(Bud.Del,0)=0 OR COALESCE(o.DebBeg,0)<>0 OR COALESCE(o.CreBeg,0)<>0)") + cou;
  }
  sql << order;
  qSelect->SQL().Assign(sql);
}

// For a parent account, builds the temporary table, opens the query on it and drops it at once.
// The dataset must therefore hold its rows by the time the open returns. Closing, an already open
// dataset and an ordinary account go straight to the base class.
void TGridPlanOst_::SetQueryActive(bool Active) {
  TDataSet* ds = GetDataSet();
  if (!Active || !ds || ds->Active() || !IsParentAccount()) {
    TGridTools::SetQueryActive(Active);
    return;
  }
  // A parent's balances are the sums of its sub-accounts' rows, by budget, centre, CBC and COSGU.
  TBuhSection* s = BuhSection();
  const bool cbc = s && s->HasOstCBC(), cosgu = s && s->HasOstCOSGU();
  const QString keys = QStringLiteral("BudCode,Reg") + (cbc ? QStringLiteral(",CBC") : QString()) + (cosgu ? QStringLiteral(",COSGU") : QString());
  // The pattern with the point takes in sub-accounts at any depth but not the account's own rows.
  // The cast gives the constant path a proper column type. HAVING works on the sums: 100 and -100
  // on the debit side with nothing on credit cancel out, and that group is not shown.
  const QStringList build{
      QStringLiteral("DROP TABLE IF EXISTS ") + FTemp + QLatin1Char(';'),
      QStringLiteral("CREATE TEMP TABLE ") + FTemp + QStringLiteral(" AS SELECT MAX(o.Id) Id,") + SqlStrLiteral(AccountPath()) +
          QStringLiteral("::varchar(30) Path,") + keys + QStringLiteral(",SUM(o.DebBeg) DebBeg,SUM(o.CreBeg) CreBeg FROM buhost o"),
      QStringLiteral("LEFT JOIN BuhSrcFin Bud ON Bud.Id=o.BudCode"),
      QStringLiteral("WHERE ") + SqlLikeCond(QStringLiteral("o.Path"), SqlLikeEscape(AccountPath() + QLatin1Char('.'), TLikeMode::Literal) + QLatin1Char('%')) +
          QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("o.Plan_Id")) + QStringLiteral(" AND ") + OpeningDateCond(QStringLiteral("o.DateClose")) +
          QStringLiteral(" AND COALESCE(o.BudCode,0)<>0 AND (COALESCE(Bud.Del,0)=0 OR COALESCE(o.DebBeg,0)<>0 OR COALESCE(o.CreBeg,0)<>0)"),
      QStringLiteral("GROUP BY ") + keys + QStringLiteral(" HAVING COALESCE(SUM(o.DebBeg),0)<>0 OR COALESCE(SUM(o.CreBeg),0)<>0")};
  try {
    Run(build);
    TGridTools::SetQueryActive(true);
  } catch (...) {
    // Cleanup errors are ignored here so that the failure of the build or of the open is the one
    // reported.
    try {
      Run({QStringLiteral("DROP TABLE IF EXISTS ") + FTemp});
    } catch (...) {
    }
    throw;
  }
  Run({QStringLiteral("DROP TABLE IF EXISTS ") + FTemp});
}

void TGridPlanOst_::AfterOpen() {
  TGridTools::AfterOpen();
  TDataSet* ds = GetDataSet();
  if (!ds) return;
  if (TField* f = ds->FindField(QStringLiteral("Reg")))
    ShowCouNumberText(f);
  TField* cosgu = ds->FindField(QStringLiteral("COSGU"));
  // Rows with a COSGU code have their CBC set in by two blanks, while a row without one stays at
  // the margin and reads as the heading of its group. Only the displayed text changes, not the
  // field.
  if (TField* f = ds->FindField(QStringLiteral("CBC")))
    f->OnGetText = [cosgu](TField& F, QString& Text, bool) {
      Text = (cosgu && !cosgu->AsString().trimmed().isEmpty() ? QStringLiteral("  ") : QString()) + F.AsString();
    };
  // Runs at every reopening, hence the check that the button doesn't exist yet. If the centre has
  // no short name, its number text is used.
  if (!BtnHeadCou && HeadButtonAllowed()) {
    QString name = CouShortName(kHeadCouNo);
    if (name.isEmpty()) name = CouNumberText(kHeadCouNo);
    BtnHeadCou = AddButton("BtnHeadCou", name, name, 2000);
    BtnHeadCou->setIcon(DMBmp->ImageList.Icon(15));
    connect(BtnHeadCou, &QAction::triggered, this, [this] { RunCommand([this] { MoveToHeadCentre(); }); });
  }
  UpdateCommands();
}

// Moving makes sense for a real row, with a COSGU code, that isn't at the head centre yet. The
// sums of a parent account are excluded since they can't be moved as one record.
void TGridPlanOst_::UpdateCommands() {
  TGridTools::UpdateCommands();
  if (!BtnHeadCou) return;
  TDataSet* ds = GetDataSet();
  bool on = ds && ds->Active() && !ds->IsEmpty() && !IsParentAccount();
  if (on) {
    TField* cosgu = ds->FindField(QStringLiteral("COSGU"));
    on = cosgu && !cosgu->AsString().trimmed().isEmpty() && ds->FieldByName(QStringLiteral("Reg"))->AsInteger() != kHeadCouNo;
  }
  BtnHeadCou->setEnabled(on);
}

// Reads the row's centre again from the table, because the list may be out of date: the row may be
// gone, and the question should name the centre stored now. The totals are refreshed before the
// list is reopened on the same row.
void TGridPlanOst_::MoveToHeadCentre() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const int id = ds->FieldByName(QStringLiteral("Id"))->AsInteger();
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT Reg FROM buhost WHERE Id=") + SqlIntLiteral(id)});
  if (q.IsEmpty()) {
    q.Close();
    ShowMessage(QStringLiteral("Не могу прочитать запись!"));
    return;
  }
  const int reg = q.Fields(0)->AsInteger();
  q.Close();
  if (!AskYesNo(QStringLiteral("Поменять ЦОУ ") + QString::number(reg) + QStringLiteral(" на ") + QString::number(kHeadCouNo) + QLatin1Char('?'),
                QString(), true))
    return;
  MoveBalanceToHeadCentre(&q, id);
  if (TFormPlan* form = Account()) form->PageDataChanged(this);
  LocateKey(Variant(id));
  Reopen();
}

TFldsRec* TGridPlanOst_::CreateRecord() { return new TBuhOstRec(BuhDatabaseName()); }

TFormClass TGridPlanOst_::GetEditFormClass(int Action) {
  (void)Action;
  return TFormClass::Of<TFormPlanOst>();
}

// The account has to be stored before a balance row can refer to it; if that fails, Action becomes
// 0 and nothing is opened. The base class runs next, and the defaults are put in after it, when
// DataRec is ready. A new row gets its chart, budget, path and date here; a copy keeps those of
// its source and takes just the own centre.
void TGridPlanOst_::CheckAction(int& Action, const Variant& Key) {
  if (Action == actAdd || Action == actChange || Action == actCopy)
    if (TFormPlan* form = Account(); form && !form->SaveAccount()) {
      Action = 0;
      return;
    }
  TGridTools::CheckAction(Action, Key);
  if (!DataRec) return;
  const auto set = [this](const char* Name, const QString& Value) {
    if (TFldRec* f = DataRec->FindField(QLatin1String(Name))) f->SetAsString(Value);
  };
  if (Action == actAdd) {
    set("Plan_Id", CurrentPlanId());
    set("BudCode", QString::number(CurrentBudCode()));
    set("Path", AccountPath());
    if (TFldRec* f = DataRec->FindField(QStringLiteral("DateClose"))) f->SetAsDateTime(OpeningBalanceDate());
  }
  if (Action == actAdd || Action == actCopy) set("Reg", QString::number(OwnCouNo()));
}

// The totals per CBC depend on the single rows and are rebuilt after each confirmed edit, if the
// section keeps both CBC and COSGU. The check box is asked, not the record, because on deeper
// accounts the box shows the value found for the path while its field is unbound. The rebuild
// changes rows behind the list, so it is reopened.
void TGridPlanOst_::AfterEditForm(bool Result, int Action) {
  TGridTools::AfterEditForm(Result, Action);
  if (!Result) return;
  TFormPlan* form = Account();
  TBuhSection* s = BuhSection();
  if (form && form->EByCosgu->isChecked() && s && s->HasOstCBC() && s->HasOstCOSGU()) {
    TAmbQuery q;
    q.SetDatabaseName(BuhDatabaseName());
    RebuildCbcTotals(&q, AccountPath());
    Reopen();
  }
  if (form) form->PageDataChanged(this);
  (void)Action;
}

// ==== the balance row window ====

TFormPlanOst::TFormPlanOst(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormPlanOst"));
  DesignCaption = QStringLiteral("Остаток по счету");
  PMain = new QWidget(this);
  PMain->setObjectName(QStringLiteral("PMain"));
  auto* grid = new QGridLayout(PMain);
  EPath = NewFldRefLookup(PMain, QStringLiteral("EPath"), QStringLiteral("Path"), 120);
  EPath->Required = true;
  EPath->SetupForRef(BuhPlanRef(), EPath->width(), nullptr, true, 4);
  EBudCode = NewFldRefLookup(PMain, QStringLiteral("EBudCode"), QStringLiteral("BudCode"), 80);
  EBudCode->SetupForRef(BudgetRef(), EBudCode->width(), nullptr, true, 4);
  EBudCode->SetByShifr(true);
  ECBC = Control<TFldEdit>("ECBC", QStringLiteral("CBC"), PMain);
  ECBC->SetButtonEditStyle(AmbBESCustom);
  ECBC->OnButtonClick = [this](QObject*) {
    if (SelectCbcForEdit(ECBC, false)) ECBC->ShowFieldValue();
  };
  EReg = Control<TFldComboBox>("EReg", QStringLiteral("Reg"), PMain);
  ECOSGU = NewFldRefLookup(PMain, QStringLiteral("ECOSGU"), QStringLiteral("COSGU"), 60);
  ECOSGU->SetupForRef(BuhCosguRef(), ECOSGU->width(), nullptr, true, 4);
  ECOSGU->RefUseWhere = true;
  EDebBeg = Control<TFldEdit>("EDebBeg", QStringLiteral("DebBeg"), PMain);
  ECreBeg = Control<TFldEdit>("ECreBeg", QStringLiteral("CreBeg"), PMain);
  int row = 0;
  for (auto [caption, name, w, named] :
       {std::tuple{"Счет", "LPath", static_cast<QWidget*>(EPath), static_cast<QWidget*>(EPath->DisplayControl())},
        std::tuple{"Бюджет", "LBudCode", static_cast<QWidget*>(EBudCode), static_cast<QWidget*>(EBudCode->DisplayControl())},
        std::tuple{"КБК", "LCBC", static_cast<QWidget*>(ECBC), static_cast<QWidget*>(nullptr)},
        std::tuple{"ЦОУ", "LReg", static_cast<QWidget*>(EReg), static_cast<QWidget*>(nullptr)},
        std::tuple{"КОСГУ", "LCOSGU", static_cast<QWidget*>(ECOSGU), static_cast<QWidget*>(ECOSGU->DisplayControl())},
        std::tuple{"Остаток по дебету", "LDebBeg", static_cast<QWidget*>(EDebBeg), static_cast<QWidget*>(nullptr)},
        std::tuple{"Остаток по кредиту", "LCreBeg", static_cast<QWidget*>(ECreBeg), static_cast<QWidget*>(nullptr)}}) {
    grid->addWidget(Label(QString::fromUtf8(caption), name, PMain), row, 0);
    // Lookups put the chosen row's name in the third column; editors without a name stretch over
    // both columns.
    if (named) {
      grid->addWidget(w, row, 1);
      grid->addWidget(named, row++, 2);
    } else {
      grid->addWidget(w, row++, 1, 1, 2);
    }
  }
  grid->setColumnStretch(2, 1);
  AddControl(PMain);
  resize(420, 10);
}

TFormPlanOst::~TFormPlanOst() {
  // The editors are bound to the record the list owns.
  delete PMain;
  PMain = nullptr;
}

// The type and the sub-account mark are read before the base class shows the record, because
// ApplyModeToControls depends on them. If the chart has no such account, both members keep the
// values they had. Netting changes the amounts in the record itself, so what is saved afterwards
// is the netted pair.
void TFormPlanOst::SetRecord(TFldsRec* Rec) {
  if (Rec) {
    // Shown netted by the account's type, as the chart shows it.
    TAmbQuery q;
    q.SetDatabaseName(BuhDatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(TypeBalance,0),COALESCE(TypeSub,0) FROM buhplan WHERE Path=") +
                             SqlStrLiteral(FieldText(Rec, "Path")) + QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("Plan_Id"))});
    if (!q.IsEmpty()) {
      AccountType = q.Fields(0)->AsInteger();
      LeafAccount = q.Fields(1)->AsInteger() != 1;
    }
    q.Close();
    NetRecordSaldo(*Rec, AccountType);
  }
  // Only the codes allowed for the account are offered.
  ECOSGU->ExternalWhere = Rec ? AllowedCosguCondSql(FieldText(Rec, "Plan_Id"), FieldText(Rec, "Path")) : QString();
  TChildFormAvto::SetRecord(Rec);
  TBuhSection* s = BuhSection();
  ECBC->setVisible(s && s->HasOstCBC());
  ECOSGU->setVisible(s && s->HasOstCOSGU());
  // isVisibleTo tells whether the editor will be visible once the panel is; plain isVisible would
  // be false as long as the window isn't shown.
  ECOSGU->DisplayControl()->setVisible(ECOSGU->isVisibleTo(PMain));
  QStringList cous;
  // Offers the own centre, the head centre and the one already in the row, so that a row of a
  // third centre can still be displayed. Equal lines are dropped: when the own centre is the head
  // centre, it is listed once.
  for (int no : {OwnCouNo(), kHeadCouNo}) {
    const QString line = CouNumberText(no) + QLatin1Char(';') + QString::number(no);
    if (!cous.contains(line)) cous << line;
  }
  if (Rec) {
    const int reg = FieldInt(Rec, "Reg");
    const QString line = CouNumberText(reg) + QLatin1Char(';') + QString::number(reg);
    if (!cous.contains(line)) cous << line;
  }
  EReg->SetIsNumeric(true);
  EReg->SetChoiceList(cous);
}

// Budget and centre identify the row, so they are open just while it is being added. Amounts can
// be entered on an account without sub-accounts, and on the side its type allows: debit for 0,
// credit for 1, both for 2 and 3.
void TFormPlanOst::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  const bool adding = Mode == actAdd || Mode == actCopy;
  EPath->setEnabled(false);
  EBudCode->setEnabled(adding);
  EReg->setEnabled(adding && CouRightsKind() == 2);
  const bool edit = IsEditMode(Mode) && LeafAccount;
  EDebBeg->setEnabled(edit && AccountType != 1);
  ECreBeg->setEnabled(edit && AccountType != 0);
}

// ==== the COSGU page ====

TGridCOSGU_::TGridCOSGU_(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridCOSGU_"));
  // The key is the code itself, a text, hence the variant key. It is unique within the page
  // because the path and chart are fixed by the query and AddCode removes an existing row first.
  KeyFields = QStringLiteral("COSGU");
  SetVariantKey(true);
}

// The queries and changes of this page all use this path and not the account's own, so accounts
// with the same result share one list of codes.
QString TGridCOSGU_::Level() const { return PathTwoLevels(FieldText(MasterRecord, "Path")); }

// The left join keeps a code that is missing from the COSGU reference; it is listed with an empty
// name. Without a chosen sort the rows come in order of code.
void TGridCOSGU_::BuildQuery() {
  TGridTools::BuildQuery();
  QString order;
  GetOrderByClause(order);
  if (order.isEmpty()) order = QStringLiteral("ORDER BY TTT.COSGU");
  qSelect->SQL().Assign({QStringLiteral("SELECT TTT.Id,TTT.COSGU,TTT.Deb,TTT.Cre,ref.Name"), QStringLiteral("FROM BuhCOSGUByPlan TTT"),
                         QStringLiteral("LEFT JOIN BuhCOSGU ref ON ref.Shifr=TTT.COSGU"),
                         QStringLiteral("WHERE TTT.Path=") + SqlStrLiteral(Level()) + QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("TTT.Plan_Id")),
                         order});
}

void TGridCOSGU_::GetColumns(QStringList& List) {
  List << QStringLiteral("Шифр;TTT.COSGU;8") << QStringLiteral("Для ДБ;TTT.Deb;7") << QStringLiteral("Для КР;TTT.Cre;7")
       << QStringLiteral("Название;ref.Name;30");
}

void TGridCOSGU_::AfterOpen() {
  TGridTools::AfterOpen();
  TDataSet* ds = GetDataSet();
  if (!ds) return;
  for (const char* name : {"Deb", "Cre"})
    if (TField* f = ds->FindField(QLatin1String(name)))
      f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.AsString().trimmed() == QLatin1String("*") ? QStringLiteral("☑") : QStringLiteral("☐"); };
}

// Deleting first means that adding a code twice leaves one row. The new row doesn't name Deb and
// Cre, so a code added again loses the marks it had.
void TGridCOSGU_::AddCode(const QString& Code) {
  const QString level = Level();
  Run({QStringLiteral("DELETE FROM BuhCOSGUByPlan WHERE Path=") + SqlStrLiteral(level) + QStringLiteral(" AND COSGU=") + SqlStrLiteral(Code) +
           QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("Plan_Id")) + QLatin1Char(';'),
       QStringLiteral("INSERT INTO BuhCOSGUByPlan (Plan_Id,Path,COSGU) VALUES (") + SqlStrLiteral(CurrentPlanId()) + QLatin1Char(',') +
           SqlStrLiteral(level) + QLatin1Char(',') + SqlStrLiteral(Code) + QLatin1Char(')')});
}

void TGridCOSGU_::DeleteCode(const QString& Code) {
  Run({QStringLiteral("DELETE FROM BuhCOSGUByPlan WHERE Path=") + SqlStrLiteral(Level()) + QStringLiteral(" AND COSGU=") + SqlStrLiteral(Code) +
       QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("Plan_Id"))});
}

// Column goes into the SQL text as a name and can't be quoted like a value, so just these two
// exact spellings are let through.
void TGridCOSGU_::ToggleMark(const QString& Column, const QString& Code) {
  if (Column != QLatin1String("Deb") && Column != QLatin1String("Cre")) return;
  const QString where = QStringLiteral(" WHERE Path=") + SqlStrLiteral(Level()) + QStringLiteral(" AND ") + PlanIdCondSql(QStringLiteral("Plan_Id"));
  TAmbQuery q;
  q.SetDatabaseName(BuhDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT COALESCE(") + Column + QStringLiteral(",'') FROM BuhCOSGUByPlan") + where +
                           QStringLiteral(" AND COSGU=") + SqlStrLiteral(Code)});
  // Read before the update, which clears the mark on every code of the list. With "211" marked,
  // toggling "212" moves the mark there; toggling "212" once more leaves no code marked.
  const bool wasMarked = !q.IsEmpty() && q.Fields(0)->AsString().trimmed() == QLatin1String("*");
  q.Close();
  // One default per side: the others lose their mark in the same statement.
  QStringList lines{QStringLiteral("UPDATE BuhCOSGUByPlan SET ") + Column + QStringLiteral("=' '") + where + QLatin1Char(';')};
  if (!wasMarked)
    lines << QStringLiteral("UPDATE BuhCOSGUByPlan SET ") + Column + QStringLiteral("='*'") + where + QStringLiteral(" AND COSGU=") + SqlStrLiteral(Code);
  RunQueryLines(&q, false, lines);
}

// Adding and deleting are done here without an edit window. False is returned when nothing was
// changed: no code picked, an empty list or a refused question. After adding, the new code is
// named before the reopening, so that the cursor lands on it.
bool TGridCOSGU_::RunActionAndLocate(int Action) {
  TDataSet* ds = GetDataSet();
  if (Action == actAdd) {
    QString code;
    if (!PickCosguHook ||
        !PickCosguHook(code, QString()) ||
        code.isEmpty())
      return false;
    AddCode(code);
    LocateKey(Variant(code));
    Reopen();
    return true;
  }
  if (Action == actDelete) {
    if (!ds || !ds->Active() || ds->IsEmpty()) return false;
    if (!AskYesNo(QStringLiteral("Удалить запись?"), QString(), true)) return false;
    DeleteCode(ds->FieldByName(QStringLiteral("COSGU"))->AsString());
    Reopen();
    return true;
  }
  return TGridTools::RunActionAndLocate(Action);
}

// The space bar toggles the mark in the selected column, if the page allows adding or deleting.
// Databases may return field names in another case, so they are compared without regard to it, and
// the exact spelling from the array is passed on because ToggleMark accepts no other. In other
// columns the key goes to the base class.
bool TGridCOSGU_::GridKeyDown(int Key, Qt::KeyboardModifiers Shift) {
  TDataSet* ds = GetDataSet();
  if (Key == Qt::Key_Space && Shift == Qt::NoModifier && ds && ds->Active() && !ds->IsEmpty() && (InActionSet(actAdd, Actions) || InActionSet(actDelete, Actions))) {
    if (TField* selected = DataGrid()->SelectedField()) {
      const QString column = selected->FieldName();
      for (const char* name : {"Deb", "Cre"})
        if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
          const QString code = ds->FieldByName(QStringLiteral("COSGU"))->AsString();
          ToggleMark(QLatin1String(name), code);
          LocateKey(Variant(code));
          Reopen();
          return true;
        }
    }
  }
  return TGridTools::GridKeyDown(Key, Shift);
}
