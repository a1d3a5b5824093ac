/*
 * Lists notices, edits one of them together with its lines, and ties each notice to a payment
 * order. The list grid builds its query from its filters and the current budget and opens the
 * notice form, whose first page hosts the lines grid; that grid takes the notice's key from its
 * master record and opens a form for one line. Each grid owns the record it hands to the base
 * class and detaches it on destruction. Values chosen with a button are written into the record
 * first, and the editor is then told to show them again.
 */
#include "Uvedoml.h"

#include "AmbDBGrid.h"
#include "AmbDatabase.h"
#include "AmbDateTime.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "BoundEditor.h"
#include "Budget.h"
#include "CouSection.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "DateEdit.h"
#include "DateUtils.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "FltNumeric.h"
#include "FltString.h"
#include "FormBudSel.h"
#include "GridTemplate.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "RefClass.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtGui/QAction>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QVBoxLayout>

namespace UvedomlHooks {
// Empty until assigned, and calling an empty std::function throws, so EPlpCodeButtonClick tests it
// first.
std::function<bool(int& Key)> ChooseOrder;
}  // namespace UvedomlHooks

namespace {

// Text must be UTF-8. The label belongs to Parent, which deletes it.
QLabel* Label(const char* Text, QWidget* Parent) { return new QLabel(QString::fromUtf8(Text), Parent); }

// Folds a null record, a missing field and a null value into 0. Callers therefore read 0 as "not
// set" and cannot tell a stored 0 from a null.
int IntOf(const TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QString::fromLatin1(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsInteger() : 0;
}

// A table record on Table with its identity key Id.
TTableRec* TableRecord(const QString& Database, const QString& Table) {
  // The caller receives ownership; the grids keep the result in their FRec.
  auto* rec = new TTableRec;
  rec->SetDatabaseName(Database);
  rec->SetRecName(Table);
  rec->Reopen();
  // The second argument is left empty when the table reports an identity field; otherwise it names
  // Id.
  rec->SetKeyFields(QStringLiteral("Id"), rec->IdentityField() ? QString() : QStringLiteral("Id"));
  return rec;
}

// Gives the period for the caption, empty when the filter is missing or switched off. An open end
// goes to PeriodText as date 0: a filter with just a lower bound of 15.03.2024 passes that date
// and 0.
QString DateFilterText(TFltDate* Flt) {
  if (!Flt || !Flt->GetIsOn()) return {};
  return PeriodText(false, TDateTime(Flt->MinOn() ? Flt->MinValue() : 0), TDateTime(Flt->MaxOn() ? Flt->MaxValue() : 0));
}

}  // namespace

// Works in two steps: the reference turns the typed text into a key, then a query turns the key
// into the code's text. Rec is written last, so a false result leaves it as it was. After true the
// caller still has to refresh its editor.
bool ChooseNoticeCbc(TFldsRec* Rec, const QString& Field, const QString& Typed) {
  TCustomRef* ref = CbcRef();
  if (!ref || !Rec) return false;
  Variant key;
  QString text = Typed.trimmed(), name;
  bool chosen = false;
  try {
    chosen = ref->ResolveText(key, text, name, false, true, false, true, false, nullptr, false);
  } catch (...) {
    // Cleared on the failing path as well, so a condition left on the reference cannot narrow its
    // next use; the exception then goes on to the caller.
    ref->Where.clear();
    throw;
  }
  ref->Where.clear();
  // Covers both a choice that was not made and one that came back without a key.
  if (!chosen || key.IsNull()) return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT Shifr FROM CBCRef WHERE Id=") + SqlIntLiteral(key.ToInt())});
  RunQuery(&q, true);
  // A key with no row and a row with a blank code end the same way: an empty string, hence false
  // and no change to the record.
  const QString code = q.IsEmpty() ? QString() : q.Fields(0)->AsString().trimmed();
  q.Close();
  if (code.isEmpty()) return false;
  Rec->FieldByName(Field)->SetAsString(code);
  return true;
}

// ==== TGridUvedoml ====

TGridUvedoml::TGridUvedoml(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridUvedoml"));
  setWindowTitle(QStringLiteral("Уведомления"));
  // FRec owns the record while the base class gets a plain pointer to it. CreateRecordFor is
  // virtual, but during construction the call reaches this class's own version.
  FRec.reset(CreateRecordFor(this));
  SetRecord(FRec.get());
  SetStoreColumns(true);
  SetAutoSave(true);
  GridTemplate->Version = 1;
  EditFormClass = TFormClass::Of<TFormUvedoml>();

  auto* flt = EnsureDBFlt(this);
  // The position of a new filter is the number of fields already present, so the filters stand in
  // the order in which they are created below. Moving a call moves its filter.
  const auto next = [flt] { return FltFieldCount(flt, nullptr); };
  const auto date = [&](const char* Field, const char* Title, const char* Key) {
    return static_cast<TFltDate*>(CreateFltField(QStringLiteral("TFltDate"), flt, nullptr, QString::fromLatin1(Field), QString(),
                                                 QString::fromUtf8(Title), QString::fromLatin1(Key), next()));
  };
  const auto text = [&](const char* Field, const char* Title, const char* Key, TFltStrOptions Options) {
    return AddFltString(flt, nullptr, next(), QString::fromLatin1(Key), QString::fromUtf8(Title), QString(), QString::fromLatin1(Field),
                        Options);
  };
  // Switched on from the start and named the main date filter. The pointer is kept because
  // ListCaption prints this filter's period.
  FltDateReg = date("Uv.DateReg", "Дата док-та", "FltDateReg");
  FltDateReg->SetIsOn(true);
  SetMainDateFilter(FltDateReg);
  // The field names in these filters use the aliases Uv, Plp and Rec, which must match the FROM
  // and JOIN parts written by BuildQuery.
  text("Uv.NumReg", "№ док-та", "FltNumReg", FltOpt(fsoSubLStr))->IsNumeric = true;
  text("Rec.Name", "Получатель", "FltRecName", FltOpt(fsoSubMStr));
  text("Uv.CBC", "КБК", "FltCBC", FltOpt(fsoSubMStr));
  text("Plp.BCCFix", "Старый КБК", "FltBCCFix", FltOpt(fsoSubMStr));
  text("Uv.Comm", "Комментарий", "FltComm", FltOpt(fsoSubMStr));
  date("Plp.DateReg", "Дата пл.пор.", "FltPlpDateReg")->SetIsOn(false);
  text("Plp.NumDoc", "№ пл.пор.", "FltNumDoc", FltOpt(fsoSubLStr));
  FltCou = AddCouFilter(flt, QStringLiteral("Uv.RegCode"));
  // GetWhere writes the centres' condition.
  FltCou->ToSQL = false;

  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("BankUvedoml");
  KeyFields = QStringLiteral("Id");
  // The key after the date gives notices of the same day a fixed order.
  DefaultOrder = QStringLiteral("Uv.DateReg,Uv.Id");

  NBud = MenuBar->addAction(QStringLiteral("Бюджет"));
  NBud->setObjectName(QStringLiteral("NBud"));
  connect(NBud, &QAction::triggered, this, [this] { RunCommand([this] { NBudClick(); }); });

  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy, actFilter, actSort}));
  // The centre is an integer field, but SetupFields has it shown through ShowCouNumberText, so the
  // column is aligned to the left.
  Grid->OnGetCellTextAlignment = [](TAmbDBGrid*, TColumn* Column, TAlignment& Alignment) {
    if (Column && Column->FieldName().compare(QLatin1String("RegCode"), Qt::CaseInsensitive) == 0) Alignment = taLeftJustify;
  };
  CollectActions();
  // A null Field stands for a change not tied to one field, such as a move to another row. The new
  // row may belong to another centre, so the buttons are worked out again; changes of a single
  // field are skipped.
  DataSource->OnDataChange = [this](TDataSource&, TField* Field) {
    if (!Field) RunCommand([this] { RefreshActionControls(); });
  };
  resize(960, 480);
}

// The record is detached while it still exists. FRec is destroyed after this body and before the
// base destructor runs, so without this call the base would be left holding a dangling pointer.
TGridUvedoml::~TGridUvedoml() { SetRecord(nullptr); }

// Owner does not take the record over: whoever calls this must delete the result or keep it in an
// owning pointer.
TFldsRec* TGridUvedoml::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return TableRecord(CurrentDatabaseName(), QStringLiteral("BankUvedoml"));
}

// The base runs first, and then the whole SQL text is replaced by the one assembled here, with the
// condition and the order as its last two parts.
void TGridUvedoml::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  // Outer joins keep a notice in the list when its order, payee or user is not found; the joined
  // columns are then null. Plp.DateReg and Plp.NumDoc get aliases of their own, which keeps the
  // order's date apart from the notice's DateReg.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Uv.ID,Uv.NumReg,Uv.DateReg,Uv.BudCode,Uv.RegCode,Uv.CBC,Uv.SumDoc,Uv.Comm,"),
                         QStringLiteral("Uv.PlpCode,Plp.DateReg PlpDateReg,Plp.NumDoc PlpNumDoc,Plp.BCCFix,"),
                         QStringLiteral("Rec.Name RecName,"), QStringLiteral("Uv.UserID,Uv.ChgDate,Usr.Comm UsrName"),
                         QStringLiteral("FROM BankUvedoml Uv"), QStringLiteral("LEFT OUTER JOIN plp Plp ON Plp.KeyPlp=Uv.PlpCode"),
                         QStringLiteral("LEFT OUTER JOIN Firm Rec ON Rec.Code=Plp.CodeRec"),
                         QStringLiteral("LEFT OUTER JOIN UsrList Usr ON Usr.UsrCode=Uv.UserID"), where, order});
}

// Adds to the base's conditions rather than replacing them. Budget code 0 means that no budget is
// chosen and adds no restriction: with code 7 the text gains Uv.BudCode=7, with 0 nothing.
void TGridUvedoml::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  if (CurrentBudCode() != 0) AppendAndCond(Text, QStringLiteral("Uv.BudCode=") + SqlIntLiteral(CurrentBudCode()));
  QString cou;
  // FltCou has ToSQL off, so its condition enters the query here. An empty result adds nothing.
  CouCondition(QString(), 0, FltCou, cou, QStringLiteral("Uv.RegCode"));
  if (!cou.isEmpty()) AppendAndCond(Text, cou);
}

void TGridUvedoml::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  // Parts are divided by semicolons: the title, the field, then a number. PlpDateReg, PlpNumDoc,
  // RecName and UsrName are aliases from BuildQuery, so renaming one there calls for the same
  // change here.
  List << QStringLiteral("Дата док.;Uv.DateReg;10") << QStringLiteral("№ док-та;Uv.NumReg;10") << QStringLiteral("КБК;Uv.CBC;10")
       << QStringLiteral("Сумма;Uv.SumDoc;12") << QStringLiteral("Старый КБК;Plp.BCCFix;10") << QStringLiteral("Дата пл.пор.;PlpDateReg;10")
       << QStringLiteral("№ пл.пор.;PlpNumDoc;10") << QStringLiteral("Получатель;RecName;30") << QStringLiteral("Комментарий;Uv.comm;30")
       << QStringLiteral("Добавил ЦОУ;Uv.RegCode;12") << QStringLiteral("Редактировал;UsrName;20");
}

// The period is an empty string while the date filter is off. The budget's name follows in
// brackets, and is left out when no budget is chosen or its name is empty.
QString TGridUvedoml::ListCaption() {
  QString caption = QStringLiteral("Уведомления ") + DateFilterText(FltDateReg);
  if (CurrentBudCode() != 0) {
    const QString name = CurrentBudName();
    if (!name.isEmpty()) caption += QStringLiteral(" (") + name + QLatin1Char(')');
  }
  return caption;
}

void TGridUvedoml::AfterReopen() {
  TGridTools::AfterReopen();
  // The period and the budget are both part of the title and may differ since the last run of the
  // query, so the title is built anew.
  setWindowTitle(ListCaption());
}

void TGridUvedoml::CheckAction(int& Action, const Variant& Key) {
  // The base takes Action by reference and may change it, so the test below looks at the action
  // that is left after this call.
  TGridTools::CheckAction(Action, Key);
  TFldsRec* rec = DataRec;
  if (!rec || (Action != actAdd && Action != actCopy)) return;
  // A copy is stamped like a new notice with the own centre, the current user and the present
  // moment, rather than keeping those of its source.
  rec->FieldByName(QStringLiteral("RegCode"))->SetAsInteger(OwnCouNo());
  rec->FieldByName(QStringLiteral("UserID"))->SetAsInteger(CurrentDatabase()->GetUserCode());
  rec->FieldByName(QStringLiteral("ChgDate"))->SetAsDateTime(TDateTime::Now());
  // Just a new notice gets today's date and the current budget here; for a copy these two fields
  // are not touched.
  if (Action == actAdd) {
    rec->FieldByName(QStringLiteral("DateReg"))->SetAsDateTime(TDateTime::Today());
    rec->FieldByName(QStringLiteral("BudCode"))->SetAsInteger(CurrentBudCode());
  }
}

void TGridUvedoml::SetupFields(TDataSet* DataSet) {
  TGridTools::SetupFields(DataSet);
  if (!DataSet) return;
  if (TField* f = DataSet->FindField(QStringLiteral("RegCode")))
    ShowCouNumberText(f);
  // The user column shows two fields in one cell: the time of change, then the user's initials.
  // Either part may be missing, and the final trim removes the blank that would be left over. The
  // handler keeps the DataSet pointer, so it must not outlive that data set.
  if (TField* f = DataSet->FindField(QStringLiteral("UsrName")))
    f->OnGetText = [DataSet](TField& F, QString& Text, bool) {
      const TField* when = DataSet->FindField(QStringLiteral("ChgDate"));
      const QString time = when && !when->IsNull() ? when->DisplayText().trimmed() : QString();
      const QString name = F.IsNull() ? QString() : PersonInitials(F.AsString().trimmed());
      Text = (time + QLatin1Char(' ') + name).trimmed();
    };
}

void TGridUvedoml::RefreshActionControls() {
  TGridTools::RefreshActionControls();
  // Has to follow the base call, because UpdateButtons starts from the button states the base has
  // just set.
  UpdateButtons();
}

void TGridUvedoml::UpdateButtons() {
  // A new notice takes its budget from the current one, so without a current budget there is
  // nothing to add it to.
  if (BtnAdd && CurrentBudCode() == 0) BtnAdd->setEnabled(false);
  TDataSet* ds = GetDataSet();
  // Without a current row there is no centre to check, and the states set by the base stand.
  if (!ds || !ds->Active() || ds->IsEmpty()) return;
  const TField* reg = ds->FindField(QStringLiteral("RegCode"));
  // A notice with no centre is checked as centre 0.
  const bool allowed = CouAllowed(reg && !reg->IsNull() ? reg->AsInteger() : 0);
  // Joined with the present state, so a button the base disabled stays disabled even for an
  // allowed centre. Delete then copies the final state of Change, which is why Change must come
  // first.
  if (BtnChange) BtnChange->setEnabled(BtnChange->isEnabled() && allowed);
  if (BtnDelete && BtnChange) BtnDelete->setEnabled(BtnChange->isEnabled());
}

void TGridUvedoml::NBudClick() {
  // A false result from the dialog leaves the list as it is.
  if (!ChangeBudgetDialog()) return;
  // Called directly to put the new budget into the title before the query itself is run again.
  AfterReopen();
  const Variant key = CurrentKey();
  LocateKey(key);
  // The budget code is written into the SQL by GetWhere, so the rows follow the new budget just
  // after the query is rebuilt.
  Reopen();
}

// ==== TFormUvedoml ====

TFormUvedoml::TFormUvedoml(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormUvedoml"));
  setWindowTitle(QStringLiteral("Уведомление"));
  auto* w = new QWidget(this);
  w->setObjectName(QStringLiteral("PMain"));
  auto* g = new QGridLayout(w);
  EBudCode = BoundEditor<TAmbFldRefLookup>(w, "EBudCode", "BudCode");
  EBudCode->SetSysNo(kBudgetRef);
  auto* budName = new QLabel(w);
  budName->setObjectName(QStringLiteral("EBudCodeName"));
  budName->setFrameShape(QFrame::Panel);
  budName->setFrameShadow(QFrame::Sunken);
  // Without a reference object the editor keeps its own display settings. Otherwise the field
  // shown in the label and the use of a short code both depend on what the reference has.
  if (TCustomRef* ref = EBudCode->Ref()) {
    EBudCode->SetDisplayFieldName(ref->FieldName(RefRoleName));
    EBudCode->SetByShifr(ref->HasShifrField());
  }
  EBudCode->SetDisplayControl(budName);
  ERegCode = BoundEditor<TAmbFldLookup>(w, "ERegCode", "RegCode");
  ENumReg = BoundEditor<TFldEdit>(w, "ENumReg", "NumReg");
  EDateReg = BoundEditor<TDateEdit>(w, "EDateReg", "DateReg");
  EComm = BoundEditor<TFldEdit>(w, "EComm", "Comm");
  ECBC = BoundEditor<TFldEdit>(w, "ECBC", "CBC");
  ECBC->SetButtonEditStyle(TAmbButtonEditStyle(1));
  ECBC->OnButtonClick = [this](QObject*) { ECBCButtonClick(); };
  ESumDoc = BoundEditor<TFldEdit>(w, "ESumDoc", "SumDoc");
  // The order's text, not a column: the button chooses the order.
  EPlpCode = new TFldEdit(w);
  EPlpCode->setObjectName(QStringLiteral("EPlpCode"));
  EPlpCode->setReadOnly(true);
  EPlpCode->SetButtonEditStyle(TAmbButtonEditStyle(1));
  EPlpCode->OnButtonClick = [this](QObject*) { EPlpCodeButtonClick(); };
  // The last widget of each line advances the counter. In the first line the caption, the editor
  // and the name take row 0, the name spanning columns 2 and 3, and row becomes 1 for the centre.
  int row = 0;
  g->addWidget(Label("Бюджет", w), row, 0);
  g->addWidget(EBudCode, row, 1);
  g->addWidget(budName, row++, 2, 1, 2);
  g->addWidget(Label("ЦОУ", w), row, 0);
  g->addWidget(ERegCode, row++, 1, 1, 3);
  g->addWidget(Label("Рег.№", w), row, 0);
  g->addWidget(ENumReg, row, 1);
  g->addWidget(Label("от", w), row, 2);
  g->addWidget(EDateReg, row++, 3);
  g->addWidget(Label("Комментарий", w), row, 0);
  g->addWidget(EComm, row++, 1, 1, 3);
  g->addWidget(Label("КБК", w), row, 0);
  g->addWidget(ECBC, row, 1);
  g->addWidget(Label("Сумма", w), row, 2);
  g->addWidget(ESumDoc, row++, 3);
  g->addWidget(Label("Пл.поруч.", w), row, 0);
  g->addWidget(EPlpCode, row++, 1, 1, 3);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  AddControl(w, 0);
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  // This page has index 0, the number that GetPageFormClass answers and AutoOpenPages lists; a
  // page put before it would shift both.
  Pages->AddPage(QStringLiteral("Дополнительно"), QStringLiteral("TabLst"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  AutoOpenPages << 0;
  FitToButtons = true;
  resize(620, 528);
}

void TFormUvedoml::SetRecord(TFldsRec* Rec) {
  // The list of centres is filled before the base takes the record, so that it is in place when
  // the editor receives its value. A null Rec passes centre 0.
  FillCouDropDown(ERegCode, IntOf(Rec, "RegCode"), 0, false, false, false);
  TChildFormAvto::SetRecord(Rec);
}

void TFormUvedoml::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  // The fields are mandatory just while checking is on. The payment order is not among them,
  // because its editor is bound to no column; CheckBeforeSave tests it instead.
  ENumReg->Required = Active;
  EDateReg->Required = Active;
  ERegCode->Required = Active;
}

void TFormUvedoml::FormShow() {
  TChildFormAvto::FormShow();
  // The centre is not typed by the user: CheckAction of the list sets it for new and copied
  // notices.
  SetControlEnabled(ERegCode, false);
  // A window lower than 400 gets the constructor's height of 528 so that the lines page has room;
  // its width is kept.
  if (height() < 400) resize(width(), 528);
  // EPlpCode has no column behind it, so its text has to be set by hand once the record is there.
  ShowOrderText();
}

bool TFormUvedoml::CheckBeforeSave() {
  // The base checks go first, so when they fail the message about the order does not appear as
  // well.
  if (!TChildFormAvto::CheckBeforeSave()) return false;
  // Null and 0 both count as no order chosen.
  if (IntOf(Record, "PlpCode") == 0) {
    ShowMessage(QStringLiteral("Выберите плат.поручение!"));
    return false;
  }
  return true;
}

TFormClass TFormUvedoml::GetPageFormClass(int Index) { return Index == 0 ? TFormClass::Of<TGridUvedomlLst>() : TFormClass(); }

void TFormUvedoml::EPlpCodeButtonClick() {
  // The button does nothing without a record, outside edit modes, or when no program has supplied
  // the selector.
  if (!Record || !IsEditMode(Mode) || !UvedomlHooks::ChooseOrder) return;
  // Works in both directions: the present order goes in so the selector can start on it, and the
  // chosen one comes back. A result of 0 is ignored and the record keeps its order.
  int key = IntOf(Record, "PlpCode");
  if (!UvedomlHooks::ChooseOrder(key) || key == 0) return;
  Record->FieldByName(QStringLiteral("PlpCode"))->SetAsInteger(key);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("SumDoc"), QStringLiteral("FROM plp"), QStringLiteral("WHERE KeyPlp=") + SqlIntLiteral(key)});
  RunQuery(&q, true);
  TFldRec* sum = Record->FieldByName(QStringLiteral("SumDoc"));
  // The notice takes over the order's sum, replacing what was typed before. When the order is not
  // found or has no sum the field is cleared, so the sum of the former order does not stay behind.
  if (q.IsEmpty() || q.Fields(0)->IsNull()) sum->Clear();
  else sum->SetAsCurrency(q.Fields(0)->AsCurrency());
  q.Close();
  // The record was changed directly, past the editors. The sum editor is bound and can reread its
  // field; the order's text has to be built again.
  ESumDoc->ShowFieldValue();
  ShowOrderText();
}

void TFormUvedoml::ECBCButtonClick() {
  // The text now in the editor is passed on, even if it has not reached the record yet. The editor
  // is refreshed just when a code was written.
  if (ChooseNoticeCbc(Record, QStringLiteral("CBC"), ECBC->text())) ECBC->ShowFieldValue();
}

// Reads the order from the database at each call. The result is empty when no order is set and
// also when the order's row is not found.
QString TFormUvedoml::OrderText() {
  const int key = IntOf(Record, "PlpCode");
  if (key == 0) return {};
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("Plp.DateReg,Plp.NumDoc,Plp.BCCFix,"), QStringLiteral("Rec.Name RecName"),
                  QStringLiteral("FROM plp Plp"), QStringLiteral("LEFT OUTER JOIN Firm Rec ON Rec.Code=Plp.CodeRec"),
                  QStringLiteral("WHERE KeyPlp=") + SqlIntLiteral(key)});
  RunQuery(&q, true);
  QString text;
  if (!q.IsEmpty()) {
    text = QStringLiteral("№ ") + q.FieldByName(QStringLiteral("NumDoc"))->AsString().trimmed();
    // Each further part is added just when it has a value. Order 15 of 15 March 2024 with code 123
    // gives "№ 15 от 15.03.2024 КБК :123", then the payee after a blank; without a date and a code
    // it is "№ 15" and the payee.
    if (const TField* d = q.FieldByName(QStringLiteral("DateReg")); !d->IsNull())
      text += QStringLiteral(" от ") + d->AsDateTime().ToDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (const QString b = q.FieldByName(QStringLiteral("BCCFix"))->AsString().trimmed(); !b.isEmpty()) text += QStringLiteral(" КБК :") + b;
    if (const QString n = q.FieldByName(QStringLiteral("RecName"))->AsString().trimmed(); !n.isEmpty()) text += QLatin1Char(' ') + n;
  }
  q.Close();
  return text;
}

void TFormUvedoml::ShowOrderText() { EPlpCode->setText(OrderText()); }

// ==== lines ====

TGridUvedomlLst::TGridUvedomlLst(QWidget* Parent) : TGridTools(Parent) {
  // Unlike the notices grid, this one creates no record here; that waits for SetMasterRecord.
  setObjectName(QStringLiteral("GridUvedomlLst"));
  setWindowTitle(QStringLiteral("Дополнительно"));
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("BankUvedomlLst");
  KeyFields = QStringLiteral("Id");
  DefaultOrder = QStringLiteral("CBC");
  SetStoreColumns(true);
  SetAutoSave(true);
  EditFormClass = TFormClass::Of<TFormUvedomlLst>();
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
}

// Detached first for the same reason as in the notices grid: FRec goes before the base destructor
// runs.
TGridUvedomlLst::~TGridUvedomlLst() { SetRecord(nullptr); }

TFldsRec* TGridUvedomlLst::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  // Uses the database name of the grid's own query, so rows are read and written through the same
  // database.
  return TableRecord(qSelect->DatabaseName(), QStringLiteral("BankUvedomlLst"));
}

void TGridUvedomlLst::SetMasterRecord(TFldsRec* Rec) {
  // The line record is created once, when the first master arrives, and is kept for later masters.
  // It must exist before the base call, which may already work with it.
  if (!DataRec) {
    FRec.reset(CreateRecord());
    SetRecord(FRec.get());
  }
  TGridTools::SetMasterRecord(Rec);
}

void TGridUvedomlLst::BuildQuery() {
  TGridTools::BuildQuery();
  Variant key;
  GetMasterKey(key);
  QString order;
  GetOrderByClause(order);
  // The lines are limited to those of the master notice. A null master key becomes HdrCode=0,
  // which keeps the statement valid while there is no notice.
  qSelect->SQL().Assign({QStringLiteral("SELECT"), QStringLiteral("ID,CBC,SumDoc"), QStringLiteral("FROM BankUvedomlLst"),
                         QStringLiteral("WHERE HdrCode=") + SqlIntLiteral(key.IsNull() ? 0 : key.ToInt()), order});
}

void TGridUvedomlLst::GetColumns(QStringList& List) {
  TGridTools::GetColumns(List);
  List << QStringLiteral("КБК;CBC;10") << QStringLiteral("Сумма;SumDoc;12");
}

void TGridUvedomlLst::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if (Action != actAdd || !DataRec) return;
  Variant master;
  GetMasterKey(master);
  // A line needs a stored notice to belong to. With a null, zero or negative master key the action
  // is turned into actNone, so no line is added.
  if (master.IsNull() || master.ToInt() <= 0) {
    Action = actNone;
    return;
  }
  // This link is what BuildQuery selects by; a line without it would not appear under its notice.
  DataRec->FieldByName(QStringLiteral("HdrCode"))->SetAsInteger(master.ToInt());
}

TFormUvedomlLst::TFormUvedomlLst(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormUvedomlLst"));
  setWindowTitle(QStringLiteral("Расшифровка уведомления"));
  // A line is stored only when it is saved.
  NoModeCheck = true;
  auto* w = new QWidget(this);
  auto* g = new QGridLayout(w);
  ECBC = BoundEditor<TFldEdit>(w, "ECBC", "CBC");
  ECBC->SetButtonEditStyle(TAmbButtonEditStyle(1));
  ECBC->OnButtonClick = [this](QObject*) {
    // The same two steps as in the notice form: the code goes into the line's record, then the
    // editor rereads it.
    if (ChooseNoticeCbc(Record, QStringLiteral("CBC"), ECBC->text())) ECBC->ShowFieldValue();
  };
  ESumDoc = BoundEditor<TFldEdit>(w, "ESumDoc", "SumDoc");
  g->addWidget(Label("КБК", w), 0, 0);
  g->addWidget(ECBC, 0, 1);
  g->addWidget(Label("Сумма", w), 1, 0);
  g->addWidget(ESumDoc, 1, 1);
  g->setColumnStretch(1, 1);
  AddControl(w, 1);
  FitToButtons = true;
  resize(420, 140);
}

void TFormUvedomlLst::SetChecking(bool Active) {
  TChildFormAvto::SetChecking(Active);
  // A line needs both its code and its sum, but just while checking is on, as in the notice form.
  ECBC->Required = Active;
  ESumDoc->Required = Active;
}
