/*
 * Registers the references of settlement accounts, kinds of funds and kinds of documents, and
 * supplies the record, list and edit window of the accounts. Whether BANKACC has an Id column
 * decides how an account is identified: the record's key, the field mapping, the filter, the
 * search and the edit window all adapt to it. Registration happens during static initialisation,
 * after which BrsRef, VidSrRef and VidDocRef fetch the references from the current database's
 * list.
 */
#include "BrsRef.h"

#include "AmbDatabase.h"
#include "AmbFldLookup.h"
#include "AmbFldRefLookup.h"
#include "AmbSqlIniFile.h"
#include "Budget.h"
#include "CouSection.h"
#include "DBFlt.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "Firm.h"
#include "FltSelect.h"
#include "RefFormRows.h"
#include "RefRegList.h"
#include "SqlUtils.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>

namespace {

struct TBrsState {
  TBrsRefClass* Brs = nullptr;
  TVidSrRef* VidSr = nullptr;
  TVidDocRef* VidDoc = nullptr;
};

// A static inside the function is built on first use, so the accessors don't depend on the order
// in which units are initialised.
TBrsState& State() {
  static TBrsState state;
  return state;
}

// The constant exists for the sake of its initialiser: running the lambda is what makes the
// reference classes known under their numbers.
const bool GRegistered = [] {
  RegisterRefClass<TBrsRefClass>(kBrsRef, QStringLiteral("BANKACC"), QStringLiteral("Расчетные счета"));
  RegisterRefClass<TVidSrRef>(kVidSrRef, QStringLiteral("VidSr"), QStringLiteral("Вид средств"));
  RegisterRefClass<TVidDocRef>(kVidDocRef, QStringLiteral("VidDoc"), QStringLiteral("Вид документов"));
  // The standard payment purposes of the "Справочники" menu are a plain reference of the
  // common table.
  RefRegList().SetRefClass(RefClassOf<TSprRef>(), kPurposeRef);
  return true;
}();

// A null reference, or one without a record, counts as lacking the column, so KeyedByAccount gives
// true in that case.
bool HasColumn(const TCustomRef* Ref, const QString& Column) { return Ref && Ref->Record() && Ref->Record()->FindField(Column); }

}  // namespace

TBrsRec::TBrsRec(const QString& DatabaseName) {
  SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  SetRecName(QStringLiteral("BANKACC"));
  // The table is opened before the key is chosen, because the choice depends on which columns it
  // has. The second argument names Id only where Id is no identity column.
  Reopen();
  if (FindField(QStringLiteral("Id")))
    SetKeyFields(QStringLiteral("Id"), IdentityField() ? QString() : QStringLiteral("Id"));
  else
    SetKeyFields(QStringLiteral("Account"), QString());
}

TBrsRefClass::TBrsRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TRefClass(List, TableName, Caption) {
  // The grid and the form are handed over as Qt meta-objects. Qt can create an object from one
  // only through a constructor marked Q_INVOKABLE, so both classes must keep theirs.
  GridClass = &TGridBrsRef::staticMetaObject;
  EditFormClass = &TFormBrs::staticMetaObject;
  SetAllowDuplicates(false);
}

std::unique_ptr<TTableRec> TBrsRefClass::CreateRecord() { return std::make_unique<TBrsRec>(GetDatabaseName()); }

void TBrsRefClass::DefineFields() {
  // Without an Id the code role is not mapped here, and rows are found by the account number under
  // RefRoleShifr instead.
  if (HasColumn(this, QStringLiteral("Id"))) MapField(RefRoleCode, QStringLiteral("Id"));
  MapField(RefRoleShifr, QStringLiteral("Account"));
  MapField(RefRoleName, QStringLiteral("Comm"));
  MapField(RefRoleDel, QStringLiteral("Del"));
  SetFieldCaption(RefRoleShifr, QStringLiteral("Счет"));
  SetFieldCaption(RefRoleName, QStringLiteral("Наименование"));
  // The list writes this alias out in its RegCode column, its centre filter and its WHERE
  // condition, so a change here has to be made there too.
  SetAlias(QStringLiteral("Brs"));
}

bool TBrsRefClass::KeyedByAccount() const { return !HasColumn(this, QStringLiteral("Id")); }

TVidSrRef::TVidSrRef(TRefListClass* List, const QString& TableName, const QString& Caption) : TSprRef(List, TableName, Caption) {
  SetAllowDuplicates(false);
}

TVidDocRef::TVidDocRef(TRefListClass* List, const QString& TableName, const QString& Caption) : TSprRef(List, TableName, Caption) {
  SetAllowDuplicates(false);
}

// The reference comes from the database that is current at the call, so it should be asked for
// again rather than kept. Callers here test it for null.
TBrsRefClass* BrsRef() { return CurrentDatabase()->RefList().GetCachedRef(State().Brs, kBrsRef); }
TVidSrRef* VidSrRef() { return CurrentDatabase()->RefList().GetCachedRef(State().VidSr, kVidSrRef); }
TVidDocRef* VidDocRef() { return CurrentDatabase()->RefList().GetCachedRef(State().VidDoc, kVidDocRef); }

TFltSelect* AddBrsFilter(TDBFlt* Filter, TFltField* Parent, int Index, const QString& Name, const QString& FieldName) {
  TFltSelect* f = AddFltSelect(Filter, Parent, Index, Name, QStringLiteral("Расчетный счет"), QString(), FieldName, kBrsRef, true);
  TBrsRefClass* ref = BrsRef();
  // The field is created alike for both schemas and adjusted afterwards: without an Id, the
  // filtered column holds the account number and not a key.
  if (f && ref && ref->KeyedByAccount()) {
    f->ByShifr = true;
    f->RightAsteriskAdd = false;
  }
  return f;
}

bool LocateBrsAccount(TCustomRef* Ref, const Variant& Value) {
  if (!Ref || Value.IsNull()) return false;
  auto* brs = dynamic_cast<TBrsRefClass*>(Ref);
  // A reference of another class makes the cast null and is searched by key as well, so Value must
  // then convert to an integer.
  if (brs && brs->KeyedByAccount()) return Ref->FindByShifr(Value.ToString(), true);
  return Ref->ReadByCode(Variant(Value.ToInt()));
}

// ---- list ----

TGridBrsRef::TGridBrsRef(QWidget* Parent) : TGridSpr(Parent) {}

void TGridBrsRef::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  // FrmName and BudName are result names given in GetSelectFields, while Brs.RegCode is a column
  // of the table itself. Renaming one of them means changing both methods.
  List << QStringLiteral("Юр.лицо;FrmName;30") << QStringLiteral("Бюджет;BudName;15") << QStringLiteral("ЦОУ;Brs.RegCode;12");
}

QString TGridBrsRef::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  // The joined names are no columns of the record.
  list += QStringLiteral(",Frm.Name FrmName");
  // Bud.Name can be selected only when AddJoins joins the budget under the alias Bud. Both methods
  // therefore make the same test of BudgetRef, and they have to change together.
  if (BudgetRef()) list += QStringLiteral(",Bud.Name BudName");
  AddSelectField(list, QStringLiteral("RegCode"));
  return list;
}

void TGridBrsRef::AddJoins(QStringList& Sql) {
  TGridSpr::AddJoins(Sql);
  // The outer join keeps an account in the list even when its CodeFrm matches no firm; FrmName is
  // then null.
  Sql << QStringLiteral("LEFT OUTER JOIN Firm Frm ON ") + Ref()->GetAliasPrefix() + QStringLiteral("CodeFrm=Frm.Code");
  if (TBudgetRef* bud = BudgetRef()) Sql << bud->GetJoin(QStringLiteral("Bud"), Ref()->GetAliasPrefix() + QStringLiteral("BudCode"));
}

void TGridBrsRef::EnsureFilterFields() {
  // The count is taken before the base call, which may add fields of its own. A filter that
  // already has fields gets no second centre field when this runs again.
  const bool fresh = DBFlt()->GetFieldCount() == 0;
  TGridSpr::EnsureFilterFields();
  if (fresh) FltCou = AddHeadCouFilter(DBFlt(), QStringLiteral("Brs.RegCode"));
}

void TGridBrsRef::GetWhere(QString& Text) {
  TGridSpr::GetWhere(Text);
  // Without a chosen centre the city's centre sees its own accounts, those of the centres below
  // it and the unassigned.
  if (OwnCouNo() == 20 && !(FltCou && FltCou->GetIsOn())) AppendAndCond(Text, QStringLiteral("COALESCE(Brs.RegCode,0)<=20"));
}

// ---- edit window ----

TFormBrs::TFormBrs(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Справочник");
  // The form owns this list and deletes it in the destructor. SetRecord binds the two lookups to
  // its references, and FirmChosen reads the firm from it.
  FRefs = new TOwnRefList;
  ECodeFrm = AddRefFormLookup(this, QStringLiteral("Юр.лицо"), QStringLiteral("ECodeFrm"), QStringLiteral("CodeFrm"));
  ECodeFrm->Required = true;
  ECodeFrm->OnUpdateRecord = [this](QObject*, TFldsRec*, TFldRec*, const QString&) { FirmChosen(); };
  auto* ssuda = new TFldCheckBox(PMain);
  ssuda->setObjectName(QStringLiteral("ESsuda"));
  ssuda->setText(QStringLiteral("Ссудный счет"));
  ssuda->SetFieldName(QStringLiteral("Ssuda"));
  if (auto* main = qobject_cast<QBoxLayout*>(PMain->layout())) main->addWidget(ssuda);
  ESsuda = ssuda;
  EBudCode = AddRefFormLookup(this, QStringLiteral("Бюджет"), QStringLiteral("EBudCode"), QStringLiteral("BudCode"));
  EBudCode->Required = true;
  auto* line = new QWidget(PMain);
  line->setObjectName(QStringLiteral("pERegCode"));
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(QStringLiteral("ЦОУ"), line);
  label->setObjectName(QStringLiteral("lERegCode"));
  label->setMinimumWidth(90);
  ERegCode = new TAmbFldLookup(line);
  ERegCode->setObjectName(QStringLiteral("ERegCode"));
  ERegCode->SetFieldName(QStringLiteral("RegCode"));
  ERegCode->SetLabelControl(label);
  ERegCode->setReadOnly(true);
  row->addWidget(label);
  row->addWidget(ERegCode, 1);
  if (auto* main = qobject_cast<QBoxLayout*>(PMain->layout())) main->addWidget(line);
}

TFormBrs::~TFormBrs() { delete FRefs; }

void TFormBrs::SetRecord(TFldsRec* Rec) {
  // The lookups and the centre list are prepared before the base call, so they have their
  // references and choices when the record reaches the controls.
  BindRefFormLookup(ECodeFrm, FRefs->Ref(kFirmRef));
  BindRefFormLookup(EBudCode, FRefs->Ref(kBudgetRef));
  // The row's centre; every centre where the own one is the head centre.
  const TFldRec* reg = Rec ? Rec->FindField(QStringLiteral("RegCode")) : nullptr;
  FillCouDropDown(ERegCode, reg ? reg->GetAsInteger() : 0, 0, OwnCouNo() == HeadCouNo(), false, false);
  if (eName) eName->setObjectName(QStringLiteral("EComm"));
  // A new account belongs to the current budget until the user says otherwise.
  if (Rec && Mode == actAdd)
    if (TFldRec* bud = Rec->FindField(QStringLiteral("BudCode")); bud && bud->GetAsInteger() == 0) bud->SetAsInteger(CurrentBudCode());
  // This follows the budget default above, so the controls receive a record that already carries
  // it. A budget other than 0 was left as it stood.
  TFormRef::SetRecord(Rec);
  if (lName) lName->setText(QStringLiteral("Название"));
}

bool TFormBrs::ValidateRecord() {
  // The number is needed only when the row is stored.
  if (eShifr) eShifr->Required = true;
  const bool ok = TFormRef::ValidateRecord();
  // The flag is dropped whatever the result, so an empty number is again accepted while the user
  // goes on editing.
  if (eShifr) eShifr->Required = false;
  return ok;
}

void TFormBrs::FirmChosen() {
  auto* brs = dynamic_cast<TBrsRefClass*>(Ref());
  TFldsRec* rec = GetRecord();
  // Where the table has an Id nothing is copied from the firm. In the older schema an unset or
  // unknown firm also leaves the account number alone.
  if (!brs || !brs->KeyedByAccount() || !rec) return;
  const TFldRec* code = rec->FindField(QStringLiteral("CodeFrm"));
  TCustomRef* firm = FRefs->Ref(kFirmRef);
  if (!code || !firm || code->GetAsInteger() == 0 || !firm->ReadByCode(Variant(code->GetAsInteger()))) return;
  const TFldRec* account = firm->Record()->FindField(QStringLiteral("Account"));
  if (TFldRec* target = rec->FindField(QStringLiteral("Account")); target && account) {
    target->SetAsString(account->GetAsString());
    // The value was set in the record and not typed into the control, so it is written there
    // explicitly; otherwise the window could go on showing the previous number.
    if (eShifr) target->WriteToControl(eShifr);
  }
}
