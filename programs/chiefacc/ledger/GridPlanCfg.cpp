/*
 * Shows the stored charts of accounts and the links between accounts and account groups, each as a
 * grid with a form for one row. Both grids create their table record in the constructor and lend
 * it to the base grid until the destructor. In the chart grid the copy action runs the move to a
 * new chart, then brings the list and the main menu up to date. The group grid stays within the
 * current chart: it filters by it and stamps it on a new record, from which the form's overlap
 * test reads it back.
 */
#include "GridPlanCfg.h"

#include "AmbApplication.h"
#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "AmbQuery.h"
#include "BuhRefs.h"
#include "BuhRights.h"
#include "BuhSection.h"
#include "BuhSql.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltString.h"
#include "HeadRight.h"
#include "MenuBuh.h"
#include "NewPlan.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

// Returns a record that the caller owns; both grids pass it straight to their FRec. Reopen() comes
// before SetKeyFields() because the key setup asks the opened record whether it has an identity
// field. Without one, Id is named in the second argument too.
TTableRec* TableRecOf(const QString& Table) {
  auto* rec = new TTableRec;
  rec->SetDatabaseName(CurrentDatabaseName());
  rec->SetRecName(Table);
  rec->Reopen();
  rec->SetKeyFields(QStringLiteral("Id"), rec->IdentityField() ? QString() : QStringLiteral("Id"));
  return rec;
}

// Does nothing when there is no main form or it is of another class, since qobject_cast then gives
// null.
void RefreshMenuStatus() {
  if (auto* menu = qobject_cast<TmenuBuh*>(TAmbApplication::MainForm())) menu->RefreshStatus();
}

// Puts a caption, a lookup and a name label into one grid row, in columns 0 to 2. The label's
// object name is built from the editor's: "EAcc" gives "EAccName". All three widgets belong to
// Parent, so the caller keeps only the lookup's pointer.
TAmbFldRefLookup* LookupWithName(QWidget* Parent, QGridLayout* Grid, int Row, const char* Name, const char* Field, const QString& Caption,
                                 int SysNo) {
  auto* label = new QLabel(Caption, Parent);
  auto* e = new TAmbFldRefLookup(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  e->SetSysNo(SysNo);
  e->setFixedWidth(110);
  auto* name = new TAmbLabel(Parent);
  name->setObjectName(QLatin1String(Name) + QStringLiteral("Name"));
  name->SetBevelInner(bvLowered);
  name->setMinimumWidth(220);
  // Ref() is asked only after SetSysNo() has named the reference. When it gives none, the lookup
  // keeps its default display field and input mode.
  if (TCustomRef* ref = e->Ref()) {
    e->SetDisplayFieldName(ref->FieldName(RefRoleName));
    e->SetByShifr(ref->HasShifrField());
  }
  e->SetDisplayControl(name);
  e->SetLabelControl(label);
  Grid->addWidget(label, Row, 0);
  Grid->addWidget(e, Row, 1);
  Grid->addWidget(name, Row, 2);
  return e;
}

}  // namespace

// ==== TGridPlanCfg ====

TGridPlanCfg::TGridPlanCfg(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridPlanCfg"));
  setWindowTitle(QStringLiteral("Планы счетов"));
  // A virtual call inside a constructor reaches this class's version, so an override in a derived
  // class would not be used here. FRec owns the result, and SetRecord() gets a bare pointer to it.
  FRec.reset(CreateRecordFor(this));
  SetRecord(FRec.get());
  SetStoreColumns(true);
  EditFormClass = TFormClass::Of<TFormPlanCfg>();
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("BuhPlanCfg");
  KeyFields = QStringLiteral("Id");
  // Without HeadRights, or without the right to move a chart, the grid only views. There is no
  // actAdd even with the right: actCopy is the way to a new chart.
  const bool move = HeadRights && HeadRights->CanMoveChart;
  SetActions(move ? MakeActionSet({actChange, actDelete, actView, actCopy}) : MakeActionSet({actView}));
  // Kind is a number in the data but is shown as a name by SetupFields(), so it is aligned like
  // text.
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QLatin1String("Kind"), Qt::CaseInsensitive) == 0) Alignment = taLeftJustify;
  };
  CollectActions();
  // Whether copying is allowed depends on the current row, so the buttons are refreshed when the
  // notice names no field; a change to a single field is passed over.
  DataSource->OnDataChange = [this](TDataSource&, TField* Field) {
    if (!Field) RunCommand([this] { RefreshActionControls(); });
  };
  resize(420, 320);
}

// The base destructor runs after FRec has been destroyed, so the base grid must let go of the
// record first.
TGridPlanCfg::~TGridPlanCfg() { SetRecord(nullptr); }

TFldsRec* TGridPlanCfg::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return TableRecOf(QStringLiteral("BuhPlanCfg"));
}

// Replaces the whole statement and asks for no filter or order clause, so the list is always
// sorted by Plan_Id.
void TGridPlanCfg::BuildQuery() {
  TGridTools::BuildQuery();
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Id,Plan_Id,Kind"), QStringLiteral("FROM BuhPlanCfg"), QStringLiteral("ORDER BY Plan_Id")});
}

void TGridPlanCfg::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("План;Plan_Id;10") << QStringLiteral("Тип;Kind;20");
}

void TGridPlanCfg::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  // Only the shown text is replaced; the field still holds the number. A null kind shows as empty
  // rather than as the name of kind 0.
  if (TField* f = DataSet->FindField(QStringLiteral("Kind")))
    f->OnGetText = [](TField& F, QString& Text, bool) { Text = F.IsNull() ? QString() : ChartKindName(F.AsInteger()); };
}

// Answers false for a closed or empty list, so callers may read the row's Plan_Id once this is
// true. Ids are compared trimmed and without regard to case: " a1 " matches "A1".
bool TGridPlanCfg::OnCurrentChart() {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return false;
  const TField* plan = ds->FindField(QStringLiteral("Plan_Id"));
  return plan && plan->AsString().trimmed().compare(CurrentPlanId(), Qt::CaseInsensitive) == 0;
}

void TGridPlanCfg::RefreshActionControls() {
  TGridTools::RefreshActionControls();
  // Runs after the base method and only ever switches the button off, so a refusal made by the
  // base stands.
  if (BtnCopy && !OnCurrentChart()) BtnCopy->setEnabled(false);
}

bool TGridPlanCfg::ExecuteRecordAction(int Action) {
  if (Action != actCopy) return TGridTools::ExecuteRecordAction(Action);
  // The move copies the current chart, whatever row it were started from.
  if (!InActionSet(actCopy, Actions) || !OnCurrentChart()) return false;
  // An unsuccessful move ends here, with neither the list nor the menu refreshed.
  if (!MoveToNewChart(GetDataSet()->FieldByName(QStringLiteral("Plan_Id"))->AsString().trimmed())) return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // CurrentPlanId() is read anew after the move, so the row looked up is that of the chart current
  // by now. If no row has that id, the key stays empty and positioning is skipped, but the list is
  // still reopened.
  RunQueryLines(&q, true, {QStringLiteral("SELECT Id FROM BuhPlanCfg WHERE Plan_Id=") + QuoteSqlStr(CurrentPlanId())});
  const Variant key = q.IsEmpty() ? Variant() : Variant(q.Fields(0)->AsInteger());
  q.Close();
  if (!key.IsEmptyOrNull()) LocateKey(key);
  Reopen();
  RefreshMenuStatus();
  return true;
}

// Covers the actions that come through the base; the move in ExecuteRecordAction() refreshes the
// menu itself.
void TGridPlanCfg::DoAfterAction(int Action) {
  TGridTools::DoAfterAction(Action);
  RefreshMenuStatus();
}

// ==== TFormPlanCfg ====

TFormPlanCfg::TFormPlanCfg(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormPlanCfg"));
  DesignCaption = QStringLiteral("План счетов");
  setWindowTitle(DesignCaption);
  auto* w = new QWidget(this);
  w->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(w);
  EPlan_Id = new TFldEdit(w);
  EPlan_Id->setObjectName(QStringLiteral("EPlan_Id"));
  EPlan_Id->SetFieldName(QStringLiteral("Plan_Id"));
  EKind = new TFldComboBox(w);
  EKind->setObjectName(QStringLiteral("EKind"));
  EKind->SetFieldName(QStringLiteral("Kind"));
  EKind->SetStyle(csDropDownList);
  // The choices show names while the record's Kind is a number.
  EKind->SetIsNumeric(true);
  EKind->SetChoiceList(ChartKindChoices());
  g->addWidget(new QLabel(QStringLiteral("План счетов"), w), 0, 0);
  g->addWidget(EPlan_Id, 0, 1);
  auto* kind = new QLabel(QStringLiteral("Тип"), w);
  g->addWidget(kind, 1, 0);
  g->addWidget(EKind, 1, 1);
  // With no kinds to choose from, the caption and the combo are hidden together, leaving only the
  // chart id.
  if (EKind->ChoiceList().isEmpty()) {
    kind->hide();
    EKind->hide();
  }
  // The caption and the date share one panel so that ApplyModeToControls() can hide both at once.
  // The date editor gets no field name here, unlike the two editors above.
  PDateClose = new QWidget(w);
  PDateClose->setObjectName(QStringLiteral("PDateClose"));
  auto* h = new QHBoxLayout(PDateClose);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(new QLabel(QStringLiteral("Начало действия плана"), PDateClose));
  EDateClose = new TDateEdit(PDateClose);
  EDateClose->setObjectName(QStringLiteral("EDateClose"));
  h->addWidget(EDateClose, 1);
  g->addWidget(PDateClose, 2, 0, 1, 2);
  g->setColumnStretch(1, 1);
  AddControl(w, 1);
  FitToButtons = true;
  resize(360, 140);
}

void TFormPlanCfg::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  // Charts are added by the move only: a stored chart shows no start date and keeps its id.
  PDateClose->setVisible(Mode == actAdd);
  // Runs after the base has set up the controls, so the lock on the id is not undone by it.
  if (Mode != actAdd) SetControlEnabled(EPlan_Id, false);
}

// ==== TGridAccGrp ====

TGridAccGrp::TGridAccGrp(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridAccGrp"));
  setWindowTitle(QStringLiteral("Группы счетов"));
  FRec.reset(CreateRecordFor(this));
  SetRecord(FRec.get());
  SetStoreColumns(true);
  SetAutoSave(true);
  EditFormClass = TFormClass::Of<TFormAccGrp>();
  auto* flt = EnsureDBFlt(this);
  // The filter fields, and DefaultOrder below, are written with the Hdr alias, so BuildQuery() has
  // to keep that alias for BuhAccGrp.
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltGrp"), QStringLiteral("Группа"), QString(), QStringLiteral("Hdr.Grp"), TFltStrOptions());
  AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltAcc"), QStringLiteral("Счет"), QString(), QStringLiteral("Hdr.Acc"), TFltStrOptions());
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("BuhAccGrp");
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("Hdr.Grp,Hdr.Acc");
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort}));
  // When BuhRights() gives null, no rights are applied and the action set above stands alone. Both
  // are settled before CollectActions() runs.
  if (const TBuhRights* rights = BuhRights()) SetRights(rights->PlanRights);
  CollectActions();
  resize(760, 420);
}

TGridAccGrp::~TGridAccGrp() { SetRecord(nullptr); }

TFldsRec* TGridAccGrp::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return TableRecOf(QStringLiteral("BuhAccGrp"));
}

// Joins the two references for the names. The select items have to come out as GrpName and
// AccName, which GetColumns() refers to. The aliases Grp and Acc are shared by the select items
// and the joins and must be changed together.
void TGridAccGrp::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  TCustomRef* grp = BuhGrpRef();
  TCustomRef* acc = BuhPlanRef();
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Hdr.Id,Hdr.Grp,Hdr.Acc,"),
                         (grp ? grp->NameSelectItem(QStringLiteral("Grp")) : QStringLiteral("Grp.Name GrpName")) + QLatin1Char(','),
                         acc ? acc->NameSelectItem(QStringLiteral("Acc")) : QStringLiteral("Acc.Name AccName"), QStringLiteral("FROM BuhAccGrp Hdr"),
                         grp ? grp->GetJoin(QStringLiteral("Grp"), QStringLiteral("Hdr.Grp")) : QString(),
                         acc ? acc->GetJoin(QStringLiteral("Acc"), QStringLiteral("Hdr.Acc")) : QString(), where, order});
}

// The chart condition is joined with AND to what the base adds, so a filter set by the user can
// narrow the list but not reach another chart.
void TGridAccGrp::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  AppendAndCond(Text, PlanIdCondSql(QStringLiteral("Hdr.Plan_Id")));
}

void TGridAccGrp::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("Группа;Hdr.Grp;12") << QStringLiteral("Наименование группы;GrpName;20") << QStringLiteral("Счет;Hdr.Acc;12")
       << QStringLiteral("Наименование счета;AccName;20");
}

void TGridAccGrp::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  // The form has no editor for the chart, so a new record gets it here. CheckBeforeSave() relies
  // on it when it looks for overlapping accounts.
  if (DataRec && Action == actAdd) DataRec->FieldByName(QStringLiteral("Plan_Id"))->SetAsString(CurrentPlanId());
}

// ==== TFormAccGrp ====

TFormAccGrp::TFormAccGrp(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormAccGrp"));
  DesignCaption = QStringLiteral("Группа счета");
  setWindowTitle(DesignCaption);
  auto* w = new QWidget(this);
  w->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(w);
  EAcc = LookupWithName(w, g, 0, "EAcc", "Acc", QStringLiteral("Счет"), kBuhPlanRef);
  EGrp = LookupWithName(w, g, 1, "EGrp", "Grp", QStringLiteral("Группа"), kBuhGrpRef);
  g->setColumnStretch(2, 1);
  AddControl(w, 1);
  FitToButtons = true;
  resize(480, 120);
}

// Both lookups are required only while checking is on, so they can stand empty while the form is
// being filled in.
void TFormAccGrp::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  EAcc->Required = Active;
  EGrp->Required = Active;
}

// Looks for one row of the same group and chart whose account overlaps this one. For account
// 201.11 it finds 201.11 itself, 201.11.1 through the LIKE pattern "201.11.%", and 201 because
// "201.11" starts with "201.". The added dot keeps neighbours apart: 201.1 is no conflict, since
// "201.1." does not begin "201.11".
bool TFormAccGrp::CheckBeforeSave() {
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  TFldsRec* rec = Record;
  if (!rec) return true;
  const QString acc = rec->FieldByName(QStringLiteral("Acc"))->GetAsString().trimmed();
  // A stored row must not conflict with itself: row 7 adds "AND Id<>7". A new record with no Id
  // yet adds nothing.
  const TFldRec* id = rec->FindField(QStringLiteral("Id"));
  const QString a = QuoteSqlStr(acc);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The account itself, one of its sub-accounts or one of its parents.
  RunQueryLines(&q, true,
                {QStringLiteral("SELECT Id,Acc FROM BuhAccGrp"),
                 QStringLiteral("WHERE Grp=") + QuoteSqlStr(rec->FieldByName(QStringLiteral("Grp"))->GetAsString().trimmed()) +
                     QStringLiteral(" AND Plan_Id=") + QuoteSqlStr(rec->FieldByName(QStringLiteral("Plan_Id"))->GetAsString().trimmed()),
                 id && !id->IsNull() ? QStringLiteral("AND Id<>") + SqlIntLiteral(id->GetAsInteger()) : QString(),
                 QStringLiteral("AND (Acc=") + a + QStringLiteral(" OR ") +
                     SqlLikeCond(QStringLiteral("Acc"), SqlLikeEscape(acc + QLatin1Char('.'), TLikeMode::Literal) + QLatin1Char('%')) +
                     QStringLiteral(" OR starts_with(") + a + QStringLiteral(", Acc||'.'))"),
                 QStringLiteral("ORDER BY Acc LIMIT 1")});
  // The query returns at most one row, the first by account, and the message names that one even
  // if several overlap.
  if (q.IsEmpty()) return true;
  ShowMessage(QStringLiteral("Уже есть настройка на счет: ") + q.FieldByName(QStringLiteral("Acc"))->AsString().trimmed());
  return false;
}
