/*
 * Lists unclaimed debts from BuhZabal and edits them one at a time. The list shows the rows of the
 * current chart, narrowed to one budget when one is chosen and by the filter on the centre. For a
 * new or copied row the grid fills in the record's defaults, and the form then decides which
 * editors are open and which must be filled. Whether a row may be changed depends on its centre,
 * so the buttons are worked out again on each row change. Choosing another budget changes shared
 * state that the query, the caption and the Add button read afresh.
 */
#include "GridBuhZabal.h"

#include "AmbDBGridView.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "BoundEditor.h"
#include "Budget.h"
#include "BuhRefs.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Firm.h"
#include "FltFlags.h"
#include "FltNumeric.h"
#include "FltSelect.h"
#include "FltString.h"
#include "FormBudSel.h"
#include "HeadRight.h"
#include "PrvFilters.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>

namespace {

// Makes the sunken label that shows the name behind a coded editor. It asks the editor for its
// reference, so SetSysNo has to come first; with no reference the label is still attached, but no
// name field is set.
QLabel* NameLabel(QWidget* Parent, TAmbFldRefLookup* E) {
  auto* label = new QLabel(Parent);
  label->setObjectName(E->objectName() + QStringLiteral("Name"));
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setMinimumWidth(180);
  if (TCustomRef* ref = E->Ref()) {
    E->SetDisplayFieldName(ref->FieldName(RefRoleName));
    E->SetByShifr(ref->HasShifrField());
  }
  E->SetDisplayControl(label);
  return label;
}

// A null record, an unknown field and a null value all give 0, so callers need no checks of their
// own.
int IntOf(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QString::fromLatin1(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

}  // namespace

// ==== TGridBuhZabal ====

TGridBuhZabal::TGridBuhZabal(QWidget* Parent) : TGridPrint(Parent) {
  setObjectName(QStringLiteral("GridBuhZabal"));
  setWindowTitle(QStringLiteral("Невостребованная задолженность"));
  // FRec owns the record and SetRecord gets only the bare pointer. Inside a constructor the
  // virtual call resolves to this class's CreateRecordFor.
  FRec.reset(CreateRecordFor(this));
  SetRecord(FRec.get());
  SetStoreColumns(true);
  SetAutoSave(true);
  EditFormClass = TFormClass::Of<TFormBuhZabal>();
  auto* flt = EnsureDBFlt(this);
  // Counts the filter fields anew at each call, so every filter added below takes the next
  // position and a new one can be put in between without renumbering.
  const auto next = [flt] { return FltFieldCount(flt, nullptr); };
  FltPath = AddAccountFilter(flt, nullptr, next(), QStringLiteral("FltPath"), QStringLiteral("Бал.счёт"), QString(), QStringLiteral("Tmp.Path"), true);
  AddFltSelect(flt, nullptr, next(), QStringLiteral("FltCodeFirm"), QStringLiteral("Наименование"), QString(), QStringLiteral("Tmp.CodeFirm"),
               kFirmRef, true);
  CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QStringLiteral("Tmp.DateBeg"), QString(), QStringLiteral("Дата постановки на учет"),
                 QStringLiteral("FltDateReg"), next());
  if (auto* end = qobject_cast<TFltExist*>(CreateFltField(QStringLiteral("TFltExist"), flt, nullptr, QStringLiteral("Tmp.DateEnd"), QString(),
                                                          QStringLiteral("Снято с учета"), QStringLiteral("FltDateEnd"), next())))
    end->ByNull = true;
  AddFltString(flt, nullptr, next(), QStringLiteral("FltComm"), QStringLiteral("Комментарий"), QString(), QStringLiteral("Tmp.Comm"),
               FltOpt(fsoSubMStr));
  FltCou = AddCouFilter(flt, QStringLiteral("Tmp.RegCode"));
  // GetWhere turns this filter into a condition through CouCondition, so the filter must not add
  // its own SQL as well.
  FltCou->ToSQL = false;

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("BuhZabal");
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("Tmp.DateBeg,Tmp.Path");

  NBud = MenuBar->addAction(QStringLiteral("Бюджет"));
  NBud->setObjectName(QStringLiteral("NBud"));
  connect(NBud, &QAction::triggered, this, [this] { RunCommand([this] { NBudClick(); }); });

  TActionSet actions = Actions;
  for (int a : {actAdd, actChange, actDelete, actView, actCopy, actSort}) actions.set(size_t(a));
  actions.reset(actSelect);
  actions.reset(actRefresh);
  SetActions(actions);
  // Without HeadRights the rights stay as the base class set them.
  if (HeadRights) SetRights(HeadRights->DocRights);
  // SetupFields shows the centre number as text, so its column is set to the left like text.
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QLatin1String("RegCode"), Qt::CaseInsensitive) == 0) Alignment = taLeftJustify;
  };
  CollectActions();
  // A null Field means that the whole row changed, for example when the cursor moved; edits of a
  // single field do not touch the buttons.
  DataSource->OnDataChange = [this](TDataSource&, TField* Field) {
    if (!Field) RunCommand([this] { RefreshActionControls(); });
  };
  resize(960, 480);
}

// The base class must let go of the record here: FRec is destroyed right after this body, while
// the base destructors are still to run.
TGridBuhZabal::~TGridBuhZabal() { SetRecord(nullptr); }

// Owner is not used, so the caller must hold and free the returned record.
TFldsRec* TGridBuhZabal::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  auto* rec = new TTableRec;
  rec->SetDatabaseName(CurrentDatabaseName());
  rec->SetRecName(QStringLiteral("BuhZabal"));
  rec->Reopen();
  // With an identity field in the table the second argument stays empty; otherwise it names Id.
  // The identity field is asked for only after Reopen.
  rec->SetKeyFields(QStringLiteral("Id"), rec->IdentityField() ? QString() : QStringLiteral("Id"));
  return rec;
}

void TGridBuhZabal::BuildQuery() {
  TGridPrint::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // Without the firm reference a plain join to Firm gives the same FirmName column, which
  // GetColumns relies on. The outer join keeps debts whose firm is not found.
  TCustomRef* firm = FirmRef();
  const QString name = firm ? firm->NameSelectItem(QStringLiteral("Firm")) : QStringLiteral("Firm.Name FirmName");
  const QString join = firm ? firm->GetJoin(QStringLiteral("Firm"), QStringLiteral("Tmp.CodeFirm"))
                            : QStringLiteral("LEFT OUTER JOIN Firm Firm ON Firm.Code=Tmp.CodeFirm");
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Tmp.Id,Tmp.RegCode,Tmp.Path,Tmp.DateBeg,Tmp.DateEnd,Tmp.SumAll,Tmp.Comm,"),
                         name, QStringLiteral("FROM BuhZabal Tmp"), join, where, order});
}

void TGridBuhZabal::GetWhere(QString& Text) {
  TGridPrint::GetWhere(Text);
  AppendAndCond(Text, PlanIdCondSql(QStringLiteral("Tmp.Plan_Id")));
  // Budget 0 means that none is chosen, and then the debts of all budgets of the chart are listed.
  if (CurrentBudCode() != 0) AppendAndCond(Text, QStringLiteral("Tmp.BudCode=") + SqlIntLiteral(CurrentBudCode()));
  QString cou;
  CouCondition(QString(), 0, FltCou, cou, QStringLiteral("Tmp.RegCode"));
  if (!cou.isEmpty()) AppendAndCond(Text, cou);
}

void TGridBuhZabal::GetColumns(QStringList& List) {
  TGridPrint::GetColumns(List);
  List << QStringLiteral("ЦОУ;Tmp.RegCode;12") << QStringLiteral("Бал.счёт;Tmp.Path;15") << QStringLiteral("Наименование;FirmName;20")
       << QStringLiteral("Дата постановки на учет;Tmp.DateBeg;10") << QStringLiteral("Дата снятия с учета;Tmp.DateEnd;10")
       << QStringLiteral("Сумма;Tmp.SumAll;12") << QStringLiteral("Комментарий;Tmp.Comm;30");
}

// With a budget named "Местный" this gives "Невостребованная задолженность (Местный)"; with budget
// 0 or an empty name the brackets are left out.
QString TGridBuhZabal::ListCaption() {
  QString caption = QStringLiteral("Невостребованная задолженность");
  if (CurrentBudCode() != 0) {
    const QString name = CurrentBudName();
    if (!name.isEmpty()) caption += QStringLiteral(" (") + name + QLatin1Char(')');
  }
  return caption;
}

void TGridBuhZabal::AfterReopen() {
  TGridPrint::AfterReopen();
  // The budget may have changed since the last opening, so the caption is made again each time.
  setWindowTitle(ListCaption());
}

// Runs after the base class so that these values win. Both a new and a copied debt go to the
// user's own centre, but a copy keeps the chart, start date and budget of its source; only a new
// one takes the current ones.
void TGridBuhZabal::CheckAction(int& Action, const Variant& Key) {
  TGridPrint::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  if (!rec || (Action != actAdd && Action != actCopy)) return;
  rec->FieldByName(QStringLiteral("RegCode"))->SetAsInteger(OwnCouNo());
  if (Action != actAdd) return;
  rec->FieldByName(QStringLiteral("Plan_Id"))->SetAsString(CurrentPlanId());
  rec->FieldByName(QStringLiteral("DateBeg"))->SetAsDateTime(BuhCurDocDate());
  rec->FieldByName(QStringLiteral("BudCode"))->SetAsInteger(CurrentBudCode());
}

void TGridBuhZabal::SetupFields(TDataSet* DataSet) {
  TGridPrint::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("RegCode")))
    ShowCouNumberText(f);
}

void TGridBuhZabal::RefreshActionControls() {
  TGridPrint::RefreshActionControls();
  UpdateButtons();
}

// Only switches buttons off, so it has to follow the base refresh, which would otherwise undo it.
// Adding needs a chosen budget, because a new row stores it.
void TGridBuhZabal::UpdateButtons() {
  if (BtnAdd && CurrentBudCode() == 0) BtnAdd->setEnabled(false);
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const TField* reg = ds->FindField(QStringLiteral("RegCode"));
  // A null centre is checked as centre 0. Add is not touched here, since a new row gets the user's
  // own centre whatever row is current.
  if (CouAllowed(reg && !reg->IsNull() ? reg->AsInteger() : 0)) return;
  for (QAction* b : {BtnChange, BtnCopy, BtnDelete})
    if (b) b->setEnabled(false);
}

void TGridBuhZabal::NBudClick() {
  // A cancelled dialog leaves the list as it is. After a choice the rows follow at Reopen, as
  // GetWhere reads the budget code again.
  if (!ChangeBudgetDialog()) return;
  AfterReopen();
  const Variant key = CurrentKey();
  LocateKey(key);
  Reopen();
}

// ==== TFormBuhZabal ====

TFormBuhZabal::TFormBuhZabal(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormBuhZabal"));
  setWindowTitle(QStringLiteral("Типовой документ"));
  auto* w = new QWidget(this);
  w->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(w);
  ERegCode = BoundEditor<TAmbFldLookup>(w, "ERegCode", "RegCode");
  EBudCode = BoundEditor<TAmbFldRefLookup>(w, "EBudCode", "BudCode");
  EBudCode->SetSysNo(kBudgetRef);
  EPath = BoundEditor<TAmbFldRefLookup>(w, "EPath", "Path");
  EPath->SetSysNo(kBuhPlanRef);
  ECodeFirm = BoundEditor<TAmbFldRefLookup>(w, "ECodeFirm", "CodeFirm");
  ECodeFirm->SetSysNo(kFirmRef);
  ESumAll = BoundEditor<TFldEdit>(w, "ESumAll", "SumAll");
  EDateBeg = BoundEditor<TDateEdit>(w, "EDateBeg", "DateBeg");
  EDateEnd = BoundEditor<TDateEdit>(w, "EDateEnd", "DateEnd");
  EComm = BoundEditor<TFldEdit>(w, "EComm", "Comm");
  int row = 0;
  // Puts one row in the grid: caption, editor and, for coded fields, the name label. An editor
  // without a label spans both remaining columns.
  const auto add = [&](const char* Caption, QWidget* Edit, QWidget* Name = nullptr) {
    g->addWidget(new QLabel(QString::fromUtf8(Caption), w), row, 0);
    g->addWidget(Edit, row, 1, 1, Name ? 1 : 2);
    if (Name) g->addWidget(Name, row, 2);
    ++row;
  };
  add("ЦОУ", ERegCode);
  add("Бюджет", EBudCode, NameLabel(w, EBudCode));
  add("Бал.счёт", EPath, NameLabel(w, EPath));
  add("Наименование", ECodeFirm, NameLabel(w, ECodeFirm));
  add("Сумма", ESumAll);
  add("Дата постановки на учет", EDateBeg);
  add("Дата снятия с учета", EDateEnd);
  add("Комментарий", EComm);
  g->setColumnStretch(2, 1);
  AddControl(w, 1);
  FitToButtons = true;
  resize(560, 300);
}

void TFormBuhZabal::SetRecord(TFldsRec* Rec) {
  // The drop-down is filled before the base class shows the record, so the list is ready when the
  // centre's value is set. A null Rec gives centre 0.
  FillCouDropDown(ERegCode, IntOf(Rec, "RegCode"), 0, false, false, false);
  TChildFormAvto::SetRecord(Rec);
}

// The account, the firm and the start date are required only while checking is active; the sum,
// the end date and the comment may stay empty as far as this form is concerned.
void TFormBuhZabal::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  EPath->Required = Active;
  ECodeFirm->Required = Active;
  EDateBeg->Required = Active;
}

// Follows the base class, which may enable editors by mode. The centre is closed in every mode
// because CheckAction assigns it; a stored debt also keeps its budget, account, firm and sum.
void TFormBuhZabal::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  SetControlEnabled(ERegCode, false);
  if (Mode == actChange)
    for (QWidget* c : {static_cast<QWidget*>(EBudCode), static_cast<QWidget*>(EPath), static_cast<QWidget*>(ECodeFirm),
                       static_cast<QWidget*>(ESumAll)})
      SetControlEnabled(c, false);
}
